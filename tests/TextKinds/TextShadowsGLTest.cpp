#include "Platform/Text/RichTextAttributes.h"
#include "TextKinds/TextShadows.h"
#include "TextKinds/TextTileRenderer.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Pixels of the picture whose colour is mostly red (the shadow) and mostly white (the text).
std::pair<int, int> redAndWhitePixels(const QImage& picture)
{
    int red = 0;
    int white = 0;
    const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y)
        for (int x = 0; x < straight.width(); ++x) {
            const QRgb pixel = straight.pixel(x, y);
            if (qAlpha(pixel) < 128)
                continue;
            if (qRed(pixel) > 200 && qGreen(pixel) < 60)
                ++red;
            else if (qRed(pixel) > 200 && qGreen(pixel) > 200)
                ++white;
        }
    return {red, white};
}

QImage renderLine(bool shadowed, double blur)
{
    QTextDocument text;
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("DejaVu Sans")});
    format.setFontPointSize(40);
    format.setForeground(Qt::white);
    if (shadowed) {
        format.setProperty(RichTextAttributes::kShadowOffset, QPointF(6, -6));
        format.setProperty(RichTextAttributes::kShadowBlur, blur);
        format.setProperty(RichTextAttributes::kShadowColor, QColor(Qt::red));
    }
    QTextCursor(&text).insertText(QStringLiteral("Shade"), format);
    const TextTileRenderer::Tiles tiles = TextTileRenderer::CreateMapsFromTextView(text, 0, 240, 80);
    return tiles.images.front();
}

} // namespace

// The shadow lies under the text, moved right and down, and a blur spreads it without changing its weight.
TEST(TextShadows, ShadowedCharactersCastTheirShadowUnderTheText)
{
    const auto [plainRed, plainWhite] = redAndWhitePixels(renderLine(false, 0));
    EXPECT_EQ(plainRed, 0);
    EXPECT_GT(plainWhite, 200);
    const auto [red, white] = redAndWhitePixels(renderLine(true, 0));
    EXPECT_GT(red, 100);
    EXPECT_GT(white, 200);

    QImage dot(41, 41, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    for (int y = 16; y < 25; ++y)
        for (int x = 16; x < 25; ++x)
            dot.setPixel(x, y, qRgba(255, 0, 0, 255));
    const QImage spread = TextShadows::blurred(dot, 2);
    long total = 0;
    int touched = 0;
    for (int y = 0; y < spread.height(); ++y)
        for (int x = 0; x < spread.width(); ++x) {
            total += qAlpha(spread.pixel(x, y));
            touched += qAlpha(spread.pixel(x, y)) > 0 ? 1 : 0;
        }
    EXPECT_GT(touched, 81 + 100);
    EXPECT_NEAR(double(total) / (81 * 255), 1.0, 0.1);
    EXPECT_LT(qAlpha(spread.pixel(16, 16)), 255);
}

// A chart's labels are large bold texts drawn among texts of other sizes of the same face; each must come
// out the same whatever was drawn before it in the process, or pictures of the same document differ from
// one run to the next.
TEST(TextShadows, ATextComesOutTheSameWhateverWasDrawnBefore)
{
    const auto render = [](const QString& words, double pointSize, bool shadowed) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setBold(true);
        font.setItalic(true);
        font.setPointSizeF(pointSize);
        QTextDocument text;
        QTextCharFormat format;
        format.setFont(font);
        format.setForeground(Qt::white);
        if (shadowed) {
            format.setProperty(RichTextAttributes::kShadowOffset, QPointF(4, -4));
            format.setProperty(RichTextAttributes::kShadowBlur, 6.0);
            format.setProperty(RichTextAttributes::kShadowColor, QColor::fromRgbF(0, 0, 0, 0.7f));
        }
        QTextCursor(&text).insertText(words, format);
        return TextTileRenderer::CreateMapsFromTextView(text, 0, 400, 120).images.front();
    };
    for (const bool shadowed : {false, true}) {
        const QImage first = render("Q1", 70, shadowed);
        for (const double otherSize : {12.0, 40.0, 100.0}) {
            render("Sales Q2 A B", otherSize, shadowed);
            EXPECT_TRUE(render("Q1", 70, shadowed) == first) << "after " << otherSize << " points";
        }
    }
}
