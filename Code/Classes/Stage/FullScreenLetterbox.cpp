/*
 * Fits a stage into a screen by one common scale, or gives the whole screen when the stage has no
 * area.
 */
#include "Stage/FullScreenLetterbox.h"

#include <algorithm>
#include <cmath>

QRect FullScreenLetterbox(const QSize& screenPixels, const QSizeF& stageSize)
{
    if (stageSize.width() <= 0 || stageSize.height() <= 0)
        return QRect(QPoint(0, 0), screenPixels);
    // The smaller ratio fits both ways: 400x300 on 1600x900 takes 3, not 4, giving 1200x900 at x
    // 200.
    const double scale = std::min(double(float(screenPixels.height()) / float(stageSize.height())),
                                  double(float(screenPixels.width()) / float(stageSize.width())));
    const int width = int(std::trunc(scale * stageSize.width()));
    const int height = int(std::trunc(scale * stageSize.height()));
    const int x = int(std::trunc((screenPixels.width() - width) * 0.5));
    const int y = int(std::trunc((screenPixels.height() - height) * 0.5));
    return QRect(x, y, width, height);
}
