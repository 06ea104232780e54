// Rich text as documents, the clipboard and dropped files bring it, and our writer's answer to it.
#include "FuzzEnvironment.h"
#include "Platform/Text/RtfReader.h"
#include "Platform/Text/RtfWriter.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    QTextDocument document;
    RtfReader reader;
    reader.setAttachmentLoader([](const QString&) { return QByteArray(); });
    if (reader.read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), document))
        RtfWriter().write(document);
    return 0;
}
