#include "Stage/NavigatorMotion.h"

NavigatorMotion NavigatorMotion::fromSpacenavd(const int32_t* axes)
{
    constexpr float scale = kDriverFullDeflection / kSpacenavdFullDeflection;
    NavigatorMotion motion;
    float* fields[] = {&motion.tx, &motion.ty, &motion.tz, &motion.rx, &motion.ry, &motion.rz};
    for (int i = 0; i < 6; ++i)
        *fields[i] = float(axes[i]) * scale;
    return motion;
}

// An axis at rest moves nothing: a zoom of 0 on the sprite-camera slot would still record an undo step or
// switch the view to camera 7 with every message.
void NavigatorMotion::NavigatorMessageHandler(const Moves& moves) const
{
    const bool orthographic = moves.orthographic();
    const float panX = orthographic ? tx / 25.0f : tx / -25.0f;
    const float panY = orthographic ? ty / 25.0f : 0.0f;
    if (panX != 0.0f || panY != 0.0f)
        moves.CameraTranslateXYZ(panX, panY, 0.0f);
    if (tz != 0.0f)
        moves.CameraIncreaseZoom(tz / 50.0f);
    if (!orthographic && (rx != 0.0f || ty != 0.0f))
        moves.CameraRotateEyeXY(rx / 25.0f, ty / 25.0f);
}
