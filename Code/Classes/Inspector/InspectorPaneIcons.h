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
    // The parameters pane's button with the kind's icon on its key; without one, the plain picture.
    static QPixmap parametersIcon(const QPixmap& kindIcon, bool shown, qreal pixelRatio = 1.0);
};
