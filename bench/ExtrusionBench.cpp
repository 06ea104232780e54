// A page of 200 letter-like outlines (a ring of curves with a hole, beside a bar) read from SVG bytes and
// built the way the extrusion import builds its objects, one per outline, several at once; and a profile of
// curves swept by a 128-slice revolve.
#include "PathsAndText/ExtrudeOutlines.h"
#include "PathsAndText/ExtrusionBuild.h"
#include "PathsAndText/ExtrusionProfiles.h"
#include "PathsAndText/OVImportFromSVG.h"
#include "PathsAndText/OutlineFlatteningBudget.h"
#include "PathsAndText/RevolveMesh.h"
#include "PathsAndText/SVGRevolveProfiles.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int kOutlines = 200;
constexpr int kSlices = 64;

// A circle of four curves about (cx, cy); counter-clockwise when `reverse` is false.
QString circle(double cx, double cy, double r, bool reverse)
{
    const double k = r * 0.5523;
    const double s = reverse ? -1.0 : 1.0;
    return QStringLiteral("M%1,%2 C%3,%4 %5,%6 %7,%8 C%9,%10 %11,%12 %13,%14 C%15,%16 %17,%18 %19,%20 "
                          "C%21,%22 %23,%24 %1,%2 Z ")
        .arg(cx + r)
        .arg(cy)
        .arg(cx + r)
        .arg(cy + s * k)
        .arg(cx + k)
        .arg(cy + s * r)
        .arg(cx)
        .arg(cy + s * r)
        .arg(cx - k)
        .arg(cy + s * r)
        .arg(cx - r)
        .arg(cy + s * k)
        .arg(cx - r)
        .arg(cy)
        .arg(cx - r)
        .arg(cy - s * k)
        .arg(cx - k)
        .arg(cy - s * r)
        .arg(cx)
        .arg(cy - s * r)
        .arg(cx + k)
        .arg(cy - s * r)
        .arg(cx + r)
        .arg(cy - s * k);
}

QByteArray pageOfLetters()
{
    QString svg = QStringLiteral("<svg width=\"2000\" height=\"1000\">\n");
    for (int i = 0; i < kOutlines; ++i) {
        const double x = 40.0 + (i % 20) * 95.0, y = 50.0 + (i / 20) * 95.0;
        const QString ring = circle(x, y, 30, false) + circle(x, y, 18, true);
        const QString bar =
            QStringLiteral("M%1,%2 L%3,%2 L%3,%4 L%1,%4 Z").arg(x + 26).arg(y - 30).arg(x + 34).arg(y + 30);
        svg += QStringLiteral("<path d=\"%1%2\" fill=\"#202020\"/>\n").arg(ring, bar);
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

// What the extrusion import does before it inserts the objects: reads the page, bounds its curves, and builds
// every outline's object at once from the outline as the object stores it, on ParallelWork's threads. The
// builds are freed outside the timing: the import moves them into the document's objects, so no one waits
// for their freeing there.
void BM_ExtrudePageOf200Outlines(benchmark::State& state)
{
    const QByteArray page = pageOfLetters();
    size_t indexes = 0;
    for (auto _ : state) {
        OVImportFromSVG reader;
        reader.setReverseCoords(true);
        const std::vector<SVGPathDict> outlines = ExtrudeOutlines::eliminateDuplicatedPaths(
            reader.parseSVGData(page).value_or(std::vector<SVGPathDict>{}));
        if (!OutlineFlatteningBudget::fits(outlines, ExtrusionProfiles::flatnessForSlices(kSlices)))
            state.SkipWithError("the page is over the flattening budget");
        std::vector<ExtrusionBuild> builds = ExtrusionBuild::ofEachStored(outlines, kSlices, false);
        indexes = 0;
        for (const ExtrusionBuild& build : builds)
            indexes += build.mesh().capIndexes().size() + build.mesh().wallIndexes().size();
        benchmark::DoNotOptimize(indexes);
        state.PauseTiming();
        builds = {};
        state.ResumeTiming();
    }
    state.counters["indexes"] = double(indexes);
}

void BM_Revolve128Slices(benchmark::State& state)
{
    BezierPath vase;
    vase.appendMoveTo({0, 0});
    vase.appendCurveTo({120, 0}, {20, 150}, {60, 250});
    vase.appendCurveTo({80, 300}, {40, 330}, {45, 400});
    const std::vector<SVGRevolveProfiles::Profile> profiles =
        SVGRevolveProfiles::fromOutlines({{vase, std::nullopt, RGBAColor{1, 1, 1, 1}}});
    RevolveMesh mesh;
    mesh.setProfile(profiles.at(0).points);
    RevolveMesh::Sweep sweep;
    sweep.angle = 360.0f;
    sweep.slices = 128;
    for (auto _ : state) {
        mesh.sweep(sweep);
        benchmark::DoNotOptimize(mesh.vertices().data());
    }
    state.counters["vertices"] = double(mesh.vertices().size() / 3);
}
} // namespace

BENCHMARK(BM_ExtrudePageOf200Outlines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Revolve128Slices)->Unit(benchmark::kMillisecond);
