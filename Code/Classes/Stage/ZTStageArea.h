#pragma once

#include <QWidget>

#include <array>

class OV4ViewsSplitView;
class ZTGLView;

// The stage wherever the window layout puts it: the main view alone, or the four views of the four-view
// layout in a 2 x 2 grid of splitters (A B above C D) whose dividers the user can move. In the one-window
// layout the main view alone is fitted to the document's stage size inside the area, centred, shrunk but
// never enlarged. The main view lives for the whole run and only changes host; the other three live only
// in the four-view layout.
class ZTStageArea : public QWidget
{
    Q_OBJECT

public:
    explicit ZTStageArea(QWidget* parent = nullptr);

    // The main view (glView); the first entry of gGLViews.
    ZTGLView* mainView() const { return mViews[0]; }
    ZTGLView* view(int slot) const { return mViews[size_t(slot)]; }
    // Switches between one and four views: the three extra views are made or released; the working view is
    // the main view afterwards.
    void Set4Views(bool fourViews);
    bool is4Views() const { return mViews[1] != nullptr; }
    // Places the views again (layout or stage size changed).
    void layoutViews();
    // The grid's dividers at the middle again.
    void splitEvenly();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeFourViews();
    void releaseFourViews();

    std::array<ZTGLView*, 4> mViews{};
    OV4ViewsSplitView* mMainSplit = nullptr;
    OV4ViewsSplitView* mTopSplit = nullptr;
    OV4ViewsSplitView* mBottomSplit = nullptr;
};
