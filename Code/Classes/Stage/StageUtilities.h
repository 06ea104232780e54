#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QMainWindow;

// Small operations of the scene manager used for images, window geometry and names.
namespace StageUtilities {

QRectF GetRectFrom4FloatArray(const float* values);
// A thumbnail of at most `size`, the source scaled by the smaller ratio and centred; an image smaller than
// the size in both directions is answered as it is (thumbnails are never enlarged).
QImage MakeThumbnailNewSize(const QImage& image, const QSizeF& size);
// The height the window's tool bar takes from its content; 0 without a visible tool bar.
double ToolbarHeight(const QMainWindow* window);
// The name of a new text object: its first 32 characters, each line break replaced by one space.
QString MakeSpriteName(const QString& text);
// Line breaks and tabs become spaces, then runs of spaces become one.
QString RemoveUnusefulSpaces(const QString& text);

} // namespace StageUtilities
