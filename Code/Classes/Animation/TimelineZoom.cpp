/*
 * Turns the zoom slider's position into frames per point and a label. Commands move the slider
 * first, then the factor is recomputed from it, so the factor follows the slider rather than being
 * stepped itself.
 */
#include "Animation/TimelineZoom.h"

#include "Objects/AnimationGlobals.h"

#include <QCoreApplication>

#include <cmath>

namespace {

QString timelineZoomText(const char* text)
{
    return QCoreApplication::translate("TimelineZoom", text);
}

} // namespace

double gZoomSpriteViewSlider = TimelineZoom::kOneToOne;
double gZoomSpriteViewFactor = 1.0;

TimelineZoom::Scale TimelineZoom::ScaleOfSlider(double slider)
{
    // The two offsets skip the values from 0 up to 1: slider 20 gives 1 and 22 gives 3 (1:3),
    // while 19 gives -1, hence 2:1 and 0.5 frames per point.
    double z = slider >= kOneToOne ? slider - (kOneToOne - 1.0) : slider - kOneToOne;
    Scale scale;
    if (z > 0.0) {
        scale.label = QString::asprintf(qPrintable(timelineZoomText("Scale: 1:%d")), int(std::trunc(z)));
    } else {
        scale.label = QString::asprintf(qPrintable(timelineZoomText("Scale: %d:1")), int(std::trunc(1.0 - z)));
        z = 1.0 / (1.0 - z);
    }
    scale.framesPerPoint = z;
    return scale;
}

bool TimelineZoom::ChooseZoomSpriteViewOne(int tag)
{
    if (gIsExporting)
        return false;
    if (tag == kTagOneToOne)
        gZoomSpriteViewSlider = kOneToOne;
    else if (tag == kTagZoomIn)
        gZoomSpriteViewSlider -= 1.0;
    else if (tag == kTagZoomOut)
        gZoomSpriteViewSlider += 1.0;
    return SetZoomSpriteView();
}

bool TimelineZoom::SetZoomSpriteView()
{
    if (gIsExporting)
        return false;
    gZoomSpriteViewFactor = ScaleOfSlider(gZoomSpriteViewSlider).framesPerPoint;
    return true;
}
