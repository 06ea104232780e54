// Counter texts as documents bring them: the number field is found and printed with values of every size,
// and every printed character either has a glyph or is skipped.
#include "FuzzEnvironment.h"
#include "TextKinds/CounterFieldFormat.h"

#include <cstdlib>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const CounterFieldFormat format = CounterFieldFormat::fromText(text);
    for (double value : {0.0, -1.5, 1e300, -1e300, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
        const QByteArray printed = format.print(value);
        if (printed.size() > CounterFieldFormat::kMaxPrintedLength)
            std::abort();
        for (char character : printed)
            if (CounterFieldFormat::glyphIndexOf(character) >= CounterFieldFormat::kGlyphCount)
                std::abort();
    }
    return 0;
}
