#pragma once

#include <QImage>
#include <QRect>

// What lies behind a window that shows the stage through it. Desktops without a compositor draw a
// see-through window over black, so the window paints this picture itself: the screen as it was before the
// window opened, with the stage views as they draw now (an object hidden while it is edited is not in it).
class StageBackdrop
{
public:
    // Takes the screen before the window opens.
    StageBackdrop();

    // The picture behind a rectangle of the screen, in global coordinates, one pixel per unit.
    QImage behind(const QRect& globalRect) const;

private:
    QImage mScreen;
    QRect mScreenGeometry;
};
