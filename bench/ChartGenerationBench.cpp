// A bar chart made from a text table of 50 bars by 20 values, as the New Chart command makes it from a
// file: the table read, the chart's sprites generated into the program's document (50 bars, their labels,
// the title and 20 captions, each text drawn into its picture) with the tree's undo. Each chart is deleted
// again outside the timing. Run under a display (xvfb-run); times are per chart.
#include "Animation/ZTSprites.h"
#include "Application/ChartCommands.h"
#include "BenchProgram.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kBars = 50;
constexpr int kValues = 20;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "ChartGenerationBench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> instance = [] {
        BenchProgram::prepareProcess();
        auto made = std::make_unique<QApplication>(argc, argv);
        BenchProgram::registerKinds();
        return made;
    }();
    return *instance;
}

QString writeTable(const QTemporaryDir& folder)
{
    QString text = QStringLiteral("Sales");
    for (int value = 0; value < kValues; ++value)
        text += QStringLiteral("\tWeek %1").arg(value + 1);
    text += '\n';
    for (int bar = 0; bar < kBars; ++bar) {
        text += QStringLiteral("Shop %1").arg(bar + 1);
        for (int value = 0; value < kValues; ++value)
            text += QStringLiteral("\t%1").arg((bar * 37 + value * 11) % 100 + 1);
        text += '\n';
    }
    const QString path = folder.filePath(QStringLiteral("Sales.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return {};
    return path;
}

void BM_NewChartFrom50By20Table(benchmark::State& state)
{
    application();
    QTemporaryDir folder;
    const QString path = writeTable(folder);
    BenchProgram program(folder.filePath(QStringLiteral("home")));
    if (path.isEmpty() || !program.waitForRenderer()) {
        state.SkipWithError("no table or no stage view");
        return;
    }
    ZTSprites& tree = program.stage().sprites();
    for (auto _ : state) {
        ZTTreeNode* chart = ChartCommands(tree).NewChart(path);
        if (!chart) {
            state.SkipWithError("the chart was not made");
            return;
        }
        state.PauseTiming();
        tree.DeleteItem(chart);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewChartFrom50By20Table)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
