#pragma once

#include <QPixmap>

// The pictures of the inspector's pane buttons, drawn rather than read from files so that they follow the
// screen's pixel ratio: dark strokes on a light key while the pane is hidden, light strokes on a dark key
// while it is shown. The parameters pane's button wears the selected sprite's kind.
class InspectorPaneIcons
{
public:
    static constexpr int kWidth = 22;
    static constexpr int kHeight = 20;

    // The picture of a pane's button (0 stage … 8 file browser; others are empty).
    static QPixmap paneIcon(int pane, bool shown, qreal pixelRatio = 1.0);
    // The parameters pane's button for the selected sprite's kind (-1: nothing selected, the plain picture).
    // Cameras, lights and scripts have pictures of their own, drawn as the panes' are; every other kind
    // wears its timeline icon on the key.
    static QPixmap parametersIcon(int kind, bool shown, qreal pixelRatio = 1.0);
};
