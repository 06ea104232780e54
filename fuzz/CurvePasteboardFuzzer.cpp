// The curve clipboard and the stored curve colour tables, as pasted and as read from the preferences.
#include "Animation/CurveColorTables.h"
#include "Animation/CurvePasteboard.h"
#include "FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    if (const auto items = CurvePasteboard::unarchive(bytes, &error))
        CurvePasteboard::archive(*items);
    CurveColorTables::anySpriteColorsFromArchive(bytes);
    return 0;
}
