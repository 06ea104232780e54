// Writes and reads a document-sized property list (about 5 MB in each format) as a document save and
// open do, and reports the throughput in bytes of the encoded form. bench/plistlib_bench.py builds the
// same document with Python's plistlib, so the figures can be compared.
#include "Platform/PropertyList/PropertyListCodec.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using Format = PropertyListCodec::Format;

// A sprite tree with key-frame curves, as documents hold; the Python script builds the same one.
Value makeDocument(int sprites)
{
    ValueArray items;
    for (int i = 0; i < sprites; ++i) {
        Dict curves;
        for (int k = 0; k < 8; ++k) {
            ValueArray samples;
            for (int j = 0; j < 16; ++j)
                samples.emplace_back(std::sin((i * 16 + j) * 0.25 + k));
            curves.set(QStringLiteral("kTimeGenPos%1").arg(k), std::move(samples));
        }
        Dict cast{{"className", "ZTGLCube"},
                  {"mColor", "{{1, 0.5}, {0.25, 1}}"},
                  {"mTexture", QByteArray(64, static_cast<char>(i % 256))}};
        Dict sprite{{"start", i * 1.5}, {"duration", 120.0}, {"gTimeDict", curves}, {"castDict", cast}};
        items.emplace_back(Dict{{"name", QStringLiteral("Sprite %1").arg(i)},
                                {"kind", i % 26},
                                {"onOff", true},
                                {"locked", false},
                                {"created", QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC).addSecs(i)},
                                {"spriteDict", sprite}});
    }
    return Dict{{"gEndTime", 800}, {"spritesDict", Dict{{"subItems", items}}}};
}

// Sprite counts that make each encoded form about 5 MB; the Python script uses the same ones.
int spritesFor(Format format)
{
    return format == Format::Xml ? 800 : 5000;
}

void writeList(benchmark::State& state, Format format)
{
    const Value document = makeDocument(spritesFor(format));
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = PropertyListCodec::encode(document, format);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

void readList(benchmark::State& state, Format format)
{
    const QByteArray bytes = PropertyListCodec::encode(makeDocument(spritesFor(format)), format);
    for (auto _ : state) {
        QString error;
        std::optional<Value> value = PropertyListCodec::fromData(bytes, &error);
        if (!value)
            state.SkipWithError(error.toUtf8().constData());
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

} // namespace

BENCHMARK_CAPTURE(writeList, Xml, Format::Xml)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readList, Xml, Format::Xml)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeList, Binary, Format::Binary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readList, Binary, Format::Binary)->Unit(benchmark::kMillisecond);
