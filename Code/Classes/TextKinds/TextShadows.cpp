/*
 * Draws text shadows by laying out a recoloured clone of the text in a picture, blurring that
 * picture and drawing it moved by the shadow's offset. paint gathers the new formats, applies
 * them, copies the layout settings and renders; blurred then softens the result with repeated
 * passes of boxBlur. The given document is never changed. Callers paint the shadow before the
 * text, so that it lies underneath.
 */
#include "TextKinds/TextShadows.h"

#include "Platform/Geometry/ImageResolution.h"
#include "Platform/Text/RichTextAttributes.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const QColor kDefaultShadowColour(0, 0, 0, 85);
// 72 dots per inch, as the text pictures: a point is a pixel.

struct ShadowRestyle
{
    // A range and its new format, noted while the fragments are walked and applied afterwards,
    // because setting formats changes the fragments.
    int position;
    int length;
    QTextCharFormat format;
};

// One pass of a running-sum box blur along rows (or columns when `vertical`).
void boxBlur(QImage& picture, int radius, bool vertical)
{
    const int width = picture.width();
    const int height = picture.height();
    const int lines = vertical ? width : height;
    const int length = vertical ? height : width;
    // The pixel itself and `radius` neighbours on each side: a radius of 2 averages 5 pixels.
    const int window = 2 * radius + 1;
    // The sums read from this copy, since the line is overwritten while pixels behind the current
    // one are still to be subtracted.
    std::vector<QRgb> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        auto pixel = [&](int i) -> QRgb& {
            return reinterpret_cast<QRgb*>(picture.scanLine(vertical ? i : l))[vertical ? l : i];
        };
        for (int i = 0; i < length; ++i)
            line[static_cast<size_t>(i)] = pixel(i);
        int sum[4] = {};
        // Adds a pixel to the sums or takes it out. Positions beyond the ends count as
        // transparent.
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const QRgb value = line[static_cast<size_t>(i)];
            sum[0] += sign * qAlpha(value);
            sum[1] += sign * qRed(value);
            sum[2] += sign * qGreen(value);
            sum[3] += sign * qBlue(value);
        };
        // Primes the window one pixel short of full; the loop below adds the missing one at its
        // right end before each write. With a radius of 1, pixels -1 and 0 are summed here and
        // pixel 1 joins at i = 0.
        for (int i = -radius; i < radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            add(i + radius, 1);
            // Divides by the full window even near the ends, so the shadow fades out there. With a
            // radius of 1, a lone pixel of alpha 255 becomes three of 85. Colour and alpha are
            // divided alike, which keeps the pixels premultiplied.
            pixel(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(i - radius, -1);
        }
    }
}

} // namespace

bool TextShadows::hasShadow(const QTextDocument& text)
{
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().hasProperty(RichTextAttributes::kShadowOffset))
                return true;
    return false;
}

void TextShadows::paint(QPainter& painter, const QTextDocument& drawable, const QSize& size, double scale)
{
    std::unique_ptr<QTextDocument> shadow(drawable.clone());
    QPointF offset;
    double blur = 0;
    bool found = false;
    std::vector<ShadowRestyle> changes;
    for (QTextBlock block = shadow->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            const bool casts = format.hasProperty(RichTextAttributes::kShadowOffset);
            // One shadow for the whole text: the first character's offset and blur.
            if (casts && !found) {
                offset = format.property(RichTextAttributes::kShadowOffset).toPointF();
                blur = format.doubleProperty(RichTextAttributes::kShadowBlur);
                found = true;
            }
            // Characters without a shadow are made transparent, not removed, so that the others
            // keep their places and the lines break as in the text.
            const QColor colour = !casts ? QColor(Qt::transparent)
                                  : format.hasProperty(RichTextAttributes::kShadowColor)
                                      ? format.colorProperty(RichTextAttributes::kShadowColor)
                                      : kDefaultShadowColour;
            format.setForeground(colour);
            // An outline has a pen colour of its own and would otherwise show through in the
            // text's colour.
            if (format.hasProperty(QTextFormat::TextOutline)) {
                QPen outline = format.textOutline();
                outline.setColor(colour);
                format.setTextOutline(outline);
            }
            changes.push_back({fragment.position(), fragment.length(), format});
        }
    // Leaves before any picture is made when no character casts a shadow.
    if (!found)
        return;
    QTextCursor cursor(shadow.get());
    for (const ShadowRestyle& change : changes) {
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
    // Rounded up so that a part of a pixel is not cut off: 101 at a scale of 0.5 gives 51. The
    // picture is at least 1 by 1, as a painter cannot draw on an empty image.
    const QSize pixels(static_cast<int>(std::ceil(size.width() * scale)),
                       static_cast<int>(std::ceil(size.height() * scale)));
    QImage picture(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture.setDotsPerMeterX(kImageDotsPerMeter);
    picture.setDotsPerMeterY(kImageDotsPerMeter);
    picture.fill(Qt::transparent);
    // Laid out as the text it shadows: the same resolution, margin and width.
    shadow->documentLayout()->setPaintDevice(&picture);
    shadow->setDefaultTextOption(drawable.defaultTextOption());
    shadow->setDocumentMargin(drawable.documentMargin());
    shadow->setTextWidth(drawable.textWidth());
    {
        // The braces end this painter before the picture is read for blurring.
        QPainter shadowPainter(&picture);
        shadowPainter.scale(scale, scale);
        shadowPainter.setRenderHint(QPainter::Antialiasing);
        shadowPainter.setRenderHint(QPainter::TextAntialiasing);
        shadow->drawContents(&shadowPainter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    // Half the blur, in device pixels: a blur of 10 gives a radius of 5 at scale 1 and 3 at scale
    // 0.5. The limit applies to the radius.
    const int radius = static_cast<int>(std::clamp(std::round(blur * scale / 2.0), 0.0, double(kMaxBlur)));
    // The picture is in pixels of the painter's device.
    painter.save();
    // Undoes the caller's scale, because the picture is already at device resolution; the offset
    // is therefore scaled by hand below. The scale must not be 0.
    painter.scale(1.0 / scale, 1.0 / scale);
    // Shadow offsets count y upwards and the painter downwards, hence the minus: an offset of (2,
    // -4) at scale 0.5 is drawn at (1, 2).
    painter.drawImage(QPointF(offset.x() * scale, -offset.y() * scale),
                      radius > 0 ? blurred(picture, radius) : picture);
    painter.restore();
}

QImage TextShadows::blurred(const QImage& picture, int radius)
{
    // If the format already fits, the result shares the caller's pixels until the first scanLine
    // call detaches it, so the caller's picture stays unchanged.
    QImage result = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    radius = std::clamp(radius, 0, kMaxBlur);
    // Each pass blurs rows, then columns. Three passes spread a pixel up to three radii: 15 pixels
    // for a radius of 5.
    for (int pass = 0; pass < 3 && radius > 0; ++pass) {
        boxBlur(result, radius, false);
        boxBlur(result, radius, true);
    }
    return result;
}
