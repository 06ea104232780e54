/*
 * Plain arithmetic on its arguments that places a stage rectangle inside a parent area and gives a
 * projection its aspect ratio.
 */
#include "Stage/StageViewFit.h"

#include <algorithm>
#include <cmath>

QRect FitStageIntoParent(const QSizeF& stageSize, const QSizeF& parentSize)
{
    double width = stageSize.width();
    double height = stageSize.height();
    if ((width > parentSize.width() || height > parentSize.height()) && width > 0 && height > 0) {
        // A 1920 x 1080 stage in a 960 x 800 parent takes 0.5, giving 960 x 540 at (0, 130).
        const double scale = std::min(parentSize.width() / width, parentSize.height() / height);
        width *= scale;
        height *= scale;
    }
    return QRect(int(std::trunc((parentSize.width() - width) / 2)),
                 int(std::trunc((parentSize.height() - height) / 2)), int(std::trunc(width)),
                 int(std::trunc(height)));
}

double ViewportAspect(int width, int height)
{
    if (height <= 0)
        return 1.0;
    return double(float(width) / float(height));
}
