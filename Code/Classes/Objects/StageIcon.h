#pragma once

#include <QPointF>

#include <cmath>

// One icon that cameras and lights draw on the stage: a rectangle texture with its size in pixels and its
// texture-coordinate extent. The stage's set-up loads them; until then they have no texture and a size of 0.
struct StageIcon
{
    unsigned texture = 0;
    int width = 0;
    int height = 0;
    float s = 0.0f;
    float t = 0.0f;

    // Whether `point` falls on the icon drawn centred on `window`, a point in window coordinates.
    bool coversWindowPoint(QPointF point, const double* window) const
    {
        return std::abs(point.x() - window[0]) <= width / 2.0 && std::abs(point.y() - window[1]) <= height / 2.0;
    }
};

// 0 eye, 1 target, 2 key-frame mark, 3 not drawn by cameras.
extern StageIcon gCameraStageIcons[4];
// By LightKind: 0 sun, 1 bulb, 2 spot; 3 the key-frame mark, for the lights' own use.
extern StageIcon gLightStageIcons[4];
