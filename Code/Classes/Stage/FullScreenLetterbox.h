#pragma once

#include <QRect>
#include <QSize>
#include <QSizeF>

// The viewport of full-screen playback: the document's stage scaled to fill the screen with its aspect
// kept, centred; the bars around it show the stage colour.
QRect FullScreenLetterbox(const QSize& screenPixels, const QSizeF& stageSize);
