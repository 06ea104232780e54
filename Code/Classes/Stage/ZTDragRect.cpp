/*
 * Keeps the rectangle between the point where the mouse went down and its latest clamped position,
 * and paints it with QPainter or immediate-mode OpenGL. The tracking mode decides whether anything
 * is drawn and, in the 2D drawing, where the tint falls. mouseDown has to come first, since
 * mouseDragged measures from the point it stores.
 */
#include "Stage/ZTDragRect.h"

#include "Objects/FrameDrawingGlobals.h"
#include "Stage/ZTGLView.h"

#include <QPainter>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

ZTDragRect* gCropMarker = nullptr;

namespace {

// The frame of the 2D marker: one device-independent pixel, whatever the painter's scale.
constexpr double kFrameWidth = 1.0;

void quad(float x0, float x1, float y0, float y1)
{
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
}

} // namespace

ZTDragRect::ZTDragRect(std::function<QRectF()> targetBounds) : mTargetBounds(std::move(targetBounds))
{
    // SetZoomColors also switches to the zoom look, so idle has to be set after it; otherwise an
    // untouched marker would already draw.
    SetZoomColors();
    mTrackingMode = kIdle;
}

std::unique_ptr<ZTDragRect> ZTDragRect::cropMarkerForView(const ZTGLView& view)
{
    // The lambda keeps a plain pointer, so the view must outlive the marker.
    const ZTGLView* target = &view;
    return std::make_unique<ZTDragRect>(
        [target] { return QRectF(0, 0, target->pixelWidth(), target->pixelHeight()); });
}

void ZTDragRect::mouseDown(const QPointF& location)
{
    // A press selects this look whatever was set before, so SetZoomColors has to come after it for
    // the zoom look to show.
    mTrackingMode = kSelectionLook;
    mLastLocation = location;
    mSelectedRect = QRectF(location, QSizeF(0, 0));
}

void ZTDragRect::mouseDragged(const QPointF& location)
{
    const QPointF q = setMaxSelection(location);
    // The drag may go either way: a press at (50, 40) dragged to (20, 70) gives x 20, y 40, width
    // 30 and height 30.
    mSelectedRect = QRectF(std::min(mLastLocation.x(), q.x()), std::min(mLastLocation.y(), q.y()),
                           std::abs(mLastLocation.x() - q.x()), std::abs(mLastLocation.y() - q.y()));
}

void ZTDragRect::mouseUp()
{
    mTrackingMode = kIdle;
    mSelectedRect = QRectF();
}

QPainterPath ZTDragRect::selectedPath() const
{
    QPainterPath path;
    path.addRect(mSelectedRect);
    return path;
}

void ZTDragRect::SetSelectionColors()
{
    mStrokeColor = Qt::white;
    mFillColor = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.1f);
    mTrackingMode = kSelectionLook;
}

void ZTDragRect::SetZoomColors()
{
    const QColor orange = QColor::fromRgbF(1.0f, 0.5f, 0.0f);
    mStrokeColor = orange;
    mFillColor = QColor::fromRgbF(orange.redF(), orange.greenF(), orange.blueF(), 0.2f);
    mTrackingMode = kZoomLook;
}

QPointF ZTDragRect::setMaxSelection(QPointF point) const
{
    const QRectF bounds = mTargetBounds ? mTargetBounds() : QRectF();
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow. Empty bounds pin the point to their corner.
    point.setX(std::clamp(point.x(), bounds.left(), std::max(bounds.left(), bounds.right())));
    point.setY(std::clamp(point.y(), bounds.top(), std::max(bounds.top(), bounds.bottom())));
    return point;
}

void ZTDragRect::drawCropMarker(QPainter& painter) const
{
    if (mTrackingMode == kIdle)
        return;
    QPainterPath filled;
    filled.setFillRule(Qt::OddEvenFill);
    // With odd-even filling, the area inside both rectangles counts twice and stays clear, so the
    // tint falls outside the selection.
    if (mTrackingMode == kZoomLook && mTargetBounds)
        filled.addRect(mTargetBounds());
    filled.addRect(mSelectedRect);
    painter.save();
    painter.fillPath(filled, mFillColor);
    QPen pen(mStrokeColor, kFrameWidth);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(mSelectedRect);
    painter.restore();
}

void ZTDragRect::drawCropMarkerInGLView() const
{
    if (mTrackingMode == kIdle)
        return;
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // A texture the frame left bound on the first unit would tint the marker.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    glViewport(0, 0, gViewportWidth, gViewportHeight);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, double(gViewportWidth), 0.0, double(gViewportHeight), -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    const float x0 = float(mSelectedRect.x());
    const float y0 = float(mSelectedRect.y());
    const float x1 = x0 + float(mSelectedRect.width());
    const float y1 = y0 + float(mSelectedRect.height());
    glBegin(GL_QUADS);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    // The top and bottom bars stop one pixel short of each side, so the side bars alone cover the
    // corners and the half-transparent white is not laid down twice there.
    quad(x0 + 1, x1 - 1, y1 - 1, y1);
    quad(x0 + 1, x1 - 1, y0, y0 + 1);
    quad(x0, x0 + 1, y0, y1);
    quad(x1 - 1, x1, y0, y1);
    glColor4f(1.0f, 1.0f, 1.0f, 0.2f);
    quad(x0 + 1, x1 - 1, y0 + 1, y1 - 1);
    glEnd();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, gPolygonMode);
}
