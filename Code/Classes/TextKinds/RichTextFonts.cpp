#include "TextKinds/RichTextFonts.h"

#include "Platform/Text/RichTextAttributes.h"

#include <QFontDatabase>
#include <QPen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>
#include <vector>

namespace {

constexpr double kDefaultPointSize = 12.0;
// Qt places tab stops in pixels of a 96-dpi screen and scales them to the device, while indents stay in the
// device's pixels. Texts are drawn at 72 dpi, one point a pixel, and keep both in points.
constexpr double kTabStopScale = 96.0 / 72.0;

struct FontRestyle
{
    int position;
    int length;
    QTextCharFormat format;
};

} // namespace

bool RichTextFonts::isInstalled(const QString& family)
{
    static const QStringList families = QFontDatabase::families();
    return families.contains(family, Qt::CaseInsensitive);
}

QFont RichTextFonts::fontOf(const QTextCharFormat& format, const QFont& documentFont)
{
    const QStringList families = format.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? documentFont.family() : families.first();
    QFont font = isInstalled(family) ? QFont(family) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    double size =
        format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : documentFont.pointSizeF();
    font.setPointSizeF(size > 0 ? size : kDefaultPointSize);
    font.setWeight(static_cast<QFont::Weight>(format.fontWeight()));
    font.setItalic(format.fontItalic());
    font.setUnderline(format.fontUnderline());
    // One glyph after another by its advance, without kerning, as titles have always been set here.
    font.setKerning(false);
    // Hinted to the pixel grid: lightly hinted glyphs placed between pixels come out a shade different
    // once the same face has been drawn at another size, so that a picture would depend on what else the
    // process drew before.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

std::unique_ptr<QTextDocument> RichTextFonts::drawableCopy(const QTextDocument& text)
{
    std::unique_ptr<QTextDocument> copy(text.clone());
    copy->setUndoRedoEnabled(false);
    std::vector<FontRestyle> changes;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat())
                continue;
            const QFont font = fontOf(format, copy->defaultFont());
            format.setFont(font, QTextCharFormat::FontPropertiesAll);
            const double stroke = format.doubleProperty(RichTextAttributes::kStrokeWidth);
            if (stroke != 0) {
                const QColor text = format.foreground().style() == Qt::NoBrush ? QColor(Qt::black)
                                                                               : format.foreground().color();
                const QColor colour = format.hasProperty(RichTextAttributes::kStrokeColor)
                                          ? format.colorProperty(RichTextAttributes::kStrokeColor)
                                          : text;
                format.setTextOutline(QPen(colour, std::abs(stroke) * font.pointSizeF() / 100.0));
                if (stroke > 0)
                    format.setForeground(Qt::transparent);
            }
            changes.push_back({fragment.position(), fragment.length(), format});
        }
    QTextCursor cursor(copy.get());
    for (const FontRestyle& change : changes) {
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        QList<QTextOption::Tab> tabs = format.tabPositions();
        if (tabs.isEmpty())
            continue;
        for (QTextOption::Tab& tab : tabs)
            tab.position *= kTabStopScale;
        format.setTabPositions(tabs);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    return copy;
}
