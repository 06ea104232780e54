#pragma once

#include <QPointF>
#include <QRectF>

class ZTGLView;

// The icon of a stage view's camera in its lower-left corner (front, back, ... or the sprite camera), drawn
// over the frame while gShowCameraIcon is set. It is also a handle: the view asks whether a click hit it.
class OVIconOnStage
{
public:
    static constexpr float kMarginX = 5.0f;
    static constexpr float kMarginY = 4.0f;

    explicit OVIconOnStage(ZTGLView* view) : mGLView(view) {}

    // Draws the icon of view camera `cameraIndex` (0..8) into the current context and notes where.
    void DrawSelectorIcon(int cameraIndex);
    // The point, in the working view's pixels with y up, lies on the icon last drawn.
    bool IsClickOnIcon(const QPointF& pointInWorkingView) const;

    QRectF mIconFrame() const { return mFrame; }
    ZTGLView* view() const { return mGLView; }

private:
    ZTGLView* mGLView;
    QRectF mFrame;
};
