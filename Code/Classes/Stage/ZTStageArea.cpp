/*
 * Hosts the stage's GL views and keeps the global view table in step with them. Set4Views builds
 * or tears down the splitter grid, then publishes the result in g4Views, gGLViews and gWorkingView
 * before it places the views. The make and release steps set and clear mMainSplit and the three
 * extra views together, so layoutViews can test the one and is4Views the other.
 */
#include "Stage/ZTStageArea.h"

#include "Objects/FrameDrawingGlobals.h"
#include "Stage/OV4ViewsSplitView.h"
#include "Stage/StageViewFit.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLView.h"

ZTStageArea::ZTStageArea(QWidget* parent) : QWidget(parent)
{
    mViews[0] = new ZTGLView(this);
    glView = mViews[0];
    gGLViews = {glView, nullptr, nullptr, nullptr};
    // The main view looks through the animation's camera sprites.
    glView->CameraSetView(8);
    gWorkingView = glView;
}

void ZTStageArea::Set4Views(bool fourViews)
{
    // An equal state returns early, so a second call with true does not build a second grid.
    if (fourViews == is4Views())
        return;
    if (fourViews)
        makeFourViews();
    else
        releaseFourViews();
    g4Views = fourViews;
    // Copied after the switch, because releasing deletes three views that the old table still
    // points to.
    gGLViews = mViews;
    gWorkingView = mViews[0];
    layoutViews();
}

// The main view moves into the upper left of the grid; a view that changes window makes its context again,
// and the shared context group keeps every texture and list meanwhile.
void ZTStageArea::makeFourViews()
{
    mMainSplit = new OV4ViewsSplitView(Qt::Vertical, this);
    mTopSplit = new OV4ViewsSplitView(Qt::Horizontal, mMainSplit);
    mBottomSplit = new OV4ViewsSplitView(Qt::Horizontal, mMainSplit);
    mTopSplit->setSplitBrother(mBottomSplit);
    mBottomSplit->setSplitBrother(mTopSplit);
    mMainSplit->addWidget(mTopSplit);
    mMainSplit->addWidget(mBottomSplit);
    mTopSplit->addWidget(mViews[0]);
    for (int slot = 1; slot < 4; ++slot) {
        mViews[size_t(slot)] = new ZTGLView;
        (slot == 1 ? mTopSplit : mBottomSplit)->addWidget(mViews[size_t(slot)]);
    }
    mMainSplit->setGeometry(rect());
    mMainSplit->show();
    splitEvenly();
}

void ZTStageArea::releaseFourViews()
{
    // The main view leaves the grid first, since deleting a splitter deletes its child widgets.
    // setParent also hides a widget, hence the show() at the end.
    mViews[0]->setParent(this);
    for (int slot = 1; slot < 4; ++slot) {
        delete mViews[size_t(slot)];
        mViews[size_t(slot)] = nullptr;
    }
    delete mMainSplit;
    mMainSplit = mTopSplit = mBottomSplit = nullptr;
    mViews[0]->show();
}

void ZTStageArea::splitEvenly()
{
    if (!mMainSplit)
        return;
    mMainSplit->splitEvenly();
    mTopSplit->splitEvenly();
    mBottomSplit->splitEvenly();
}

void ZTStageArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void ZTStageArea::layoutViews()
{
    if (mMainSplit) {
        mMainSplit->setGeometry(rect());
        return;
    }
    if (gStageWindowOneWindow) {
        // Dividing by the pixel ratio gives widget units: a stage 1280 wide at ratio 2 is fitted
        // as 640.
        const qreal ratio = devicePixelRatioF();
        const QRect fitted = FitStageIntoParent(gCurrDocStageSize / ratio, QSizeF(size()));
        mViews[0]->setGeometry(fitted);
        return;
    }
    mViews[0]->setGeometry(rect());
}
