/*
 * Draws a sprite's bar in the timeline and the marks laid over it. barRect turns frames into
 * points, and the other drawing starts from its rectangle, so bar, label, insertion mark and drop
 * highlight stay aligned. Opacity is set back to 1 after use, but pen, brush and font stay as last
 * set, so callers should not count on their old values.
 */
#include "Timeline/SpriteBarPainter.h"

#include "Animation/SpriteKindIcons.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Platform/Text/VisibleText.h"
#include "Timeline/TimelineImages.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr double kBarLabelFontSize = 10.0;
constexpr double kShadowHeight = 6.0;
constexpr double kSelectedTextureOpacity = 0.7;
// The insert and delete marks: a cap this many points wide at the insertion point, then the span.
constexpr double kInsertCapWidth = 5.0;
constexpr double kInsertMarkInset = 2.0;
constexpr double kDropHighlightWidth = 2.0;
// Far wider than any name: a bar zoomed in without end is wider than an int counts.
constexpr double kMaxLabelWidth = 1.0e6;

bool onOf(const ZTSprite& sprite)
{
    // A sprite without a tree node counts as switched on.
    return !sprite.mItem() || sprite.mItem()->onOff();
}

} // namespace

SpriteBarPainter::SpriteBarPainter(double framesPerPoint) : mFramesPerPoint(framesPerPoint)
{
    mLabelFont.setBold(true);
    mLabelFont.setPointSizeF(kBarLabelFontSize);
}

// Frames are divided by frames per point, which must not be zero: at 2 frames per point, a sprite
// starting at 100 and lasting 60 frames lies at x 50 and is 30 points wide.
QRectF SpriteBarPainter::barRect(const ZTSprite& sprite, int row) const
{
    return {sprite.start() / mFramesPerPoint, double(row * kRowHeight), sprite.duration() / mFramesPerPoint,
            double(kBarHeight)};
}

void SpriteBarPainter::paint(QPainter& painter, const ZTSprite& sprite, int row, bool selected) const
{
    const QRectF bar = barRect(sprite, row);
    const bool on = onOf(sprite);
    const QColor edge = QColor::fromRgbF(on ? 0.0f : 0.3f, on ? 0.0f : 0.3f, on ? 0.0f : 0.3f);
    const double fill = on ? 1.0 : 0.6;
    const QPixmap& texture = TimelineImages::barTexture(sprite.mSpriteKind());
    // The edge colour fills the whole bar; the later layers are inset, which leaves it as a
    // one-point frame.
    painter.fillRect(bar, edge);
    if (selected) {
        // The texture sits one point further in than this pale fill, so the fill shows as a ring
        // around it and faintly through it.
        painter.fillRect(bar.adjusted(1, 1, -1, -1), QColor::fromRgbF(fill, fill, fill));
        painter.setOpacity(kSelectedTextureOpacity);
        painter.drawPixmap(bar.adjusted(2, 2, -2, -2), texture, texture.rect());
        painter.setOpacity(1.0);
        const QPixmap shadow = TimelineImages::named("shadow_image_sprite_library");
        painter.drawPixmap(QRectF(bar.x(), bar.y(), bar.width(), kShadowHeight), shadow, shadow.rect());
    } else {
        // A bar that is off draws its texture at 0.6, letting the grey beneath dull it.
        painter.setOpacity(fill);
        painter.drawPixmap(bar.adjusted(1, 1, -1, -1), texture, texture.rect());
        painter.setOpacity(1.0);
    }
    paintLabel(painter, sprite, bar, selected);
}

void SpriteBarPainter::paintLabel(QPainter& painter, const ZTSprite& sprite, const QRectF& bar,
                                  bool selected) const
{
    const QPixmap icon = TimelineImages::named(SpriteKindIcons::IconForSpriteKind(sprite.mSpriteKind()));
    // The icon is cropped, not squeezed: source and target share this width, so a 16-point icon
    // with 10 points of room shows its left 10 at full size. The last point is kept for the bar's
    // edge.
    const double iconRoom = std::min(double(icon.width()), bar.width() - kIconLeft - 1.0);
    if (!icon.isNull() && iconRoom > 0.0) {
        const double top = bar.y() + (bar.height() - icon.height()) / 2.0;
        painter.drawPixmap(QRectF(bar.x() + kIconLeft, top, iconRoom, icon.height()), icon,
                           QRectF(0, 0, iconRoom, icon.height()));
    }
    const double labelWidth = bar.width() - kLabelLeft - kLabelRightMargin;
    if (labelWidth <= 0.0)
        return;
    painter.setFont(mLabelFont);
    // The pale inside of a selected bar takes a dark name too.
    painter.setPen(selected ? SpriteKindIcons::darkNameColor()
                            : SpriteKindIcons::NameColorForSpriteKind(sprite.mSpriteKind()));
    const QRectF label(bar.x() + kLabelLeft, bar.y(), labelWidth, bar.height());
    const QString name = sprite.mItem() ? VisibleText::name(sprite.mItem()->name()) : QString();
    // The limit is applied before the cast, since converting a double too large for an int is
    // undefined.
    const int elideWidth = int(std::min(labelWidth, kMaxLabelWidth));
    painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(name, Qt::ElideRight, elideWidth));
}

void SpriteBarPainter::paintInsertion(QPainter& painter, const ZTSprite& sprite, int row, int from,
                                      int count) const
{
    const QRectF bar = barRect(sprite, row);
    // At least two frames into the bar, in frames first.
    double x = count < 0 ? from + count : from;
    // A negative count marks frames to delete, which lie before the insertion point: from 50 with
    // count -10 covers frames 40 to 50.
    double width = std::abs(count);
    const double earliest = sprite.start() + kInsertMarkInset;
    // Moving the left end also shortens the mark, so its right end stays put. If that sprite
    // starts at 45, the mark begins at 47 and keeps 3 frames.
    if (earliest > x) {
        width -= earliest - x;
        x = earliest;
    }
    if (width <= 0.0)
        return;
    const double left = x / mFramesPerPoint;
    // The right end is held back from the bar's edge in points, unlike the left, which was limited
    // in frames.
    const double span = std::min(width / mFramesPerPoint, bar.right() - kInsertMarkInset - left);
    const QRectF mark(left, bar.y() + 2.0, span, bar.height() - 4.0);
    const QPixmap cap = TimelineImages::named(count < 0 ? "icn_delete_frame_sx" : "icn_insert_frame_sx");
    const QPixmap body = TimelineImages::named(count < 0 ? "icn_delete_frame_dx" : "icn_insert_frame_dx");
    painter.setOpacity(onOf(sprite) ? 1.0 : 0.6);
    // A mark narrower than the cap gets a squeezed cap and no body.
    const double capWidth = std::min(kInsertCapWidth, mark.width());
    painter.drawPixmap(QRectF(mark.x(), mark.y(), capWidth, mark.height()), cap, cap.rect());
    if (mark.width() > kInsertCapWidth)
        painter.drawPixmap(
            QRectF(mark.x() + kInsertCapWidth, mark.y(), mark.width() - kInsertCapWidth, mark.height()), body,
            body.rect());
    painter.setOpacity(1.0);
}

void SpriteBarPainter::paintDropHighlight(QPainter& painter, const ZTSprite& sprite, int row) const
{
    // A stroke is centred on its outline, so insetting the rectangle by half the pen's width keeps
    // the highlight inside the bar.
    QPen pen(QColor(255, 140, 0), kDropHighlightWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // Without this, a brush left on the painter would fill over the bar.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(barRect(sprite, row).adjusted(1, 1, -1, -1));
}
