#pragma once

#include <QRect>
#include <QSizeF>

// Where the main stage view sits in its parent in the one-window layout: the document's stage size, shrunk
// to fit with its aspect kept (never enlarged), centred, in whole pixels.
QRect FitStageIntoParent(const QSizeF& stageSize, const QSizeF& parentSize);

// Width / height of a viewport; 1 for a viewport without height, so that a projection never gets an
// infinite aspect.
double ViewportAspect(int width, int height);
