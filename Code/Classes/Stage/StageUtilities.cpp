/*
 * Independent helpers without shared state: reading a rectangle from floats, scaling an image into
 * a thumbnail, measuring the top tool bars and tidying text for display or names.
 */
#include "Stage/StageUtilities.h"

#include <QMainWindow>
#include <QPainter>
#include <QToolBar>

#include <algorithm>

namespace StageUtilities {

QRectF GetRectFrom4FloatArray(const float* values)
{
    return QRectF(values[0], values[1], values[2], values[3]);
}

QImage MakeThumbnailNewSize(const QImage& image, const QSizeF& size)
{
    const double width = image.width();
    const double height = image.height();
    // Only a size larger in both directions returns the image as it is; larger in one alone still
    // scales it.
    if ((size.width() > width && size.height() > height) || width <= 0 || height <= 0)
        return image;
    const QSize target(int(size.width()), int(size.height()));
    if (target.isEmpty())
        return image;
    // The smaller ratio keeps the proportions: 400 by 300 into 500 by 200 scales by 2/3 to about
    // 267 by 200, centred with some 117 transparent pixels on either side.
    const double scale = std::min(size.width() / width, size.height() / height);
    const QSizeF drawn(width * scale, height * scale);
    QImage thumbnail(target, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::transparent);
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Source mode copies the image's pixels, alpha included, instead of blending them with the
    // transparent fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QPointF origin((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2);
    painter.drawImage(QRectF(origin, drawn), image);
    return thumbnail;
}

double ToolbarHeight(const QMainWindow* window)
{
    if (!window)
        return 0.0;
    double height = 0.0;
    // Takes the tallest visible top bar, not the sum: bars of 30 and 40 give 40.
    for (const QToolBar* toolBar : window->findChildren<QToolBar*>())
        if (toolBar->isVisible() && window->toolBarArea(const_cast<QToolBar*>(toolBar)) == Qt::TopToolBarArea)
            height = std::max(height, double(toolBar->height()));
    return height;
}

QString MakeSpriteName(const QString& text)
{
    // Cutting to 32 comes first; the replacements never lengthen the text, so the limit holds.
    QString name = text.left(32);
    // The pairs precede the single breaks; otherwise replacing the line feed alone would leave its
    // vertical tab behind.
    const QString breaks[] = {QStringLiteral("\r\v"), QStringLiteral("\t\v"), QStringLiteral("\n\v"),
                              QStringLiteral("\n"), QStringLiteral("\r")};
    for (const QString& lineBreak : breaks)
        name.replace(lineBreak, QStringLiteral(" "));
    return name;
}

QString RemoveUnusefulSpaces(const QString& text)
{
    QString cleaned = text;
    cleaned.replace('\r', ' ').replace('\n', ' ').replace('\t', ' ');
    // One pass only shortens a run, so it repeats: four spaces become two, then one. A single
    // space at either end remains.
    while (cleaned.contains(QStringLiteral("  ")))
        cleaned.replace(QStringLiteral("  "), QStringLiteral(" "));
    return cleaned;
}

} // namespace StageUtilities
