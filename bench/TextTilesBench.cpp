// The tiles of a full page of 2D text: 60 lines of 18-point DejaVu Sans laid out at 1280 pixels and cut
// into rows, as after every edit of a credit roll; and the same text on one line cut into columns.
#include "Platform/Text/RichTextAttributes.h"
#include "TextKinds/TextTileRenderer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "TextTilesBench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

void fillPage(QTextDocument& page, int lines, bool outlined)
{
    QTextCursor cursor(&page);
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("DejaVu Sans")});
    format.setFontPointSize(18);
    format.setForeground(Qt::white);
    if (outlined)
        format.setProperty(RichTextAttributes::kStrokeWidth, -3.0);
    for (int line = 0; line < lines; ++line) {
        if (line > 0)
            cursor.insertBlock();
        cursor.insertText(QStringLiteral("Line %1 of the closing credits, with a name and a role").arg(line),
                          format);
    }
}

void renderPage(benchmark::State& state, int direction, int lines, bool outlined)
{
    application();
    QTextDocument page;
    fillPage(page, lines, outlined);
    for (auto _ : state) {
        const TextTileRenderer::Tiles tiles =
            TextTileRenderer::CreateMapsFromTextView(page, direction, 1280, 720);
        benchmark::DoNotOptimize(tiles.images.data());
        state.counters["tiles"] = tiles.layout.tileCount;
    }
}

void BM_FullPageRows(benchmark::State& state)
{
    renderPage(state, 1, 60, false);
}
void BM_FullPageRowsOutlined(benchmark::State& state)
{
    renderPage(state, 1, 60, true);
}
void BM_OneLineColumns(benchmark::State& state)
{
    renderPage(state, 2, 1, false);
}

} // namespace

BENCHMARK(BM_FullPageRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPageRowsOutlined)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneLineColumns)->Unit(benchmark::kMillisecond);
