// Animation documents as the open command reads them, before anything is applied to the scene.
#include "Application/DocumentReader.h"
#include "FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    DocumentReader::ReadDocumentFile(
        FuzzEnvironment::writeScratchFile(QStringLiteral("doc.ovx"), data, size));
    return 0;
}
