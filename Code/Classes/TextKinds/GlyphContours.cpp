#include "TextKinds/GlyphContours.h"

#include "TextKinds/RichTextFonts.h"

#include <QFontDatabase>
#include <QPainterPath>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <unordered_map>

namespace {

QFont fontOfCharacters(const QTextCharFormat& format, const QTextDocument& text)
{
    if (!format.hasProperty(QTextFormat::FontFamilies) && !format.hasProperty(QTextFormat::FontPointSize)) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPointSizeF(GlyphContours::kDefaultPointSize);
        return font;
    }
    QFont documentFont = text.defaultFont();
    if (!format.hasProperty(QTextFormat::FontPointSize))
        documentFont.setPointSizeF(GlyphContours::kDefaultPointSize);
    return RichTextFonts::fontOf(format, documentFont);
}

// Appends the closed contours of a glyph's path, moved right by `x` and turned y upwards.
void appendContours(const QPainterPath& glyph, double x, std::vector<BezierPath>& contours)
{
    BezierPath contour;
    QPointF start;
    auto finish = [&] {
        if (contour.elementCount() > 1) {
            if (contour.currentPoint() != start)
                contour.appendLineTo(start);
            contours.push_back(std::move(contour));
        }
        contour = BezierPath();
    };
    const int count = glyph.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = glyph.elementAt(i);
        const QPointF point(element.x + x, -element.y);
        if (element.type == QPainterPath::MoveToElement) {
            finish();
            start = point;
            contour.appendMoveTo(point);
        } else if (element.type == QPainterPath::LineToElement) {
            contour.appendLineTo(point);
        } else if (element.type == QPainterPath::CurveToElement && i + 2 < count) {
            const QPainterPath::Element second = glyph.elementAt(i + 1);
            const QPainterPath::Element end = glyph.elementAt(i + 2);
            contour.appendCurveTo(point, QPointF(second.x + x, -second.y), QPointF(end.x + x, -end.y));
            i += 2;
        }
    }
    finish();
}

// Control and format characters (codes pasted from elsewhere, soft hyphens, joiners) are not drawn: the font
// would give most of them its box of a missing glyph. A tab keeps the advance its font gives it.
bool hasNoForm(QChar character)
{
    const QChar::Category category = character.category();
    return character != u'\t' && (category == QChar::Other_Control || category == QChar::Other_Format);
}

} // namespace

std::vector<BezierPath> GlyphContours::contoursOfLine(const QTextDocument& text)
{
    std::vector<BezierPath> contours;
    double penX = 0.0;
    int characters = 0;
    for (QTextBlock block = text.begin(); block.isValid() && characters < kMaxCharacters;
         block = block.next())
        for (auto it = block.begin(); !it.atEnd() && characters < kMaxCharacters; ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                continue;
            QString characterRun = fragment.text().left(kMaxCharacters - characters);
            characters += static_cast<int>(characterRun.size());
            characterRun.removeIf(hasNoForm);
            const QFont font = fontOfCharacters(fragment.charFormat(), text);
            QRawFont raw = QRawFont::fromFont(font);
            if (!raw.isValid())
                continue;
            // One unit a point, whatever the screen's resolution.
            raw.setPixelSize(font.pointSizeF());
            const QList<quint32> glyphs = raw.glyphIndexesForString(characterRun);
            const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
            // A line repeats its letters: each outline is asked of the font (and hinted) once per run.
            std::unordered_map<quint32, QPainterPath> outlines;
            for (qsizetype g = 0; g < glyphs.size(); ++g) {
                auto [outline, fresh] = outlines.try_emplace(glyphs[g]);
                if (fresh)
                    outline->second = raw.pathForGlyph(glyphs[g]);
                appendContours(outline->second, penX, contours);
                penX += advances[g].x();
            }
        }
    return contours;
}
