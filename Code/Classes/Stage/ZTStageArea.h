#pragma once

#include <QWidget>

#include <array>

class ZTGLView;

// The stage in its window: the main view alone, or the four views of the four-view layout in a 2 x 2
// grid (A B above C D). In the one-window layout the main view is fitted to the document's stage size
// inside the area, centred, shrunk but never enlarged. The application window embeds this widget.
class ZTStageArea : public QWidget
{
    Q_OBJECT

public:
    explicit ZTStageArea(QWidget* parent = nullptr);

    // Creates the main view (glView); the first entry of gGLViews.
    ZTGLView* mainView() const { return mViews[0]; }
    // Switches between one and four views: the three extra views are made or released; the working view is
    // the main view afterwards.
    void Set4Views(bool fourViews);
    bool is4Views() const { return mViews[1] != nullptr; }
    // Places the views again (layout or stage size changed).
    void layoutViews();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<ZTGLView*, 4> mViews{};
};
