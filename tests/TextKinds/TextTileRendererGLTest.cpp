#include "TextKinds/TextTileRenderer.h"

#include <gtest/gtest.h>

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The left edge of what is drawn of a one-line text in the frame, in pixels of its tile.
int leftmostInk(const QTextBlockFormat& paragraph, const QString& line)
{
    QTextDocument text;
    QTextCursor cursor(&text);
    cursor.setBlockFormat(paragraph);
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("DejaVu Sans")});
    format.setFontPointSize(30);
    cursor.insertText(line, format);
    const TextTileRenderer::Tiles tiles = TextTileRenderer::CreateMapsFromTextView(text, 0, 400, 100);
    const QImage tile = tiles.images.front().convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < tile.width(); ++x)
        for (int y = 0; y < tile.height(); ++y)
            if (qAlpha(tile.pixel(x, y)) > 128)
                return x;
    return -1;
}

} // namespace

// Indents and tab stops are both in points, as the editor's ruler and the RTF give them: a tab stop lands
// where an indent of the same length begins.
TEST(TextTileRenderer, TabStopsAndIndentsAreInTheSameUnits)
{
    QTextBlockFormat indented;
    indented.setLeftMargin(120);
    QTextBlockFormat tabbed;
    tabbed.setTabPositions({QTextOption::Tab(120, QTextOption::LeftTab)});
    const int byIndent = leftmostInk(indented, QStringLiteral("X"));
    ASSERT_GT(byIndent, 120);
    EXPECT_NEAR(leftmostInk(tabbed, QStringLiteral("\tX")), byIndent, 1);
}
