#include "ZTStageArea.h"

#include "StageGlobals.h"
#include "StageViewFit.h"
#include "StageViewGlobals.h"
#include "ZTGLView.h"

#include <QPalette>

ZTStageArea::ZTStageArea(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette backdrop = palette();
    backdrop.setColor(QPalette::Window, QColor(48, 48, 48));
    setPalette(backdrop);
    mViews[0] = new ZTGLView(this);
    glView = mViews[0];
    gGLViews = {glView, nullptr, nullptr, nullptr};
    // The main view looks through the animation's camera sprites.
    glView->CameraSetView(8);
    gWorkingView = glView;
}

void ZTStageArea::Set4Views(bool fourViews)
{
    if (fourViews == is4Views())
        return;
    if (fourViews) {
        for (int index = 1; index < 4; ++index) {
            mViews[index] = new ZTGLView(this);
            mViews[index]->show();
        }
    } else {
        for (int index = 1; index < 4; ++index) {
            delete mViews[index];
            mViews[index] = nullptr;
        }
    }
    g4Views = fourViews;
    gGLViews = mViews;
    gWorkingView = mViews[0];
    layoutViews();
}

void ZTStageArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void ZTStageArea::layoutViews()
{
    if (is4Views()) {
        const int halfWidth = width() / 2;
        const int halfHeight = height() / 2;
        mViews[0]->setGeometry(0, 0, halfWidth, halfHeight);
        mViews[1]->setGeometry(halfWidth, 0, width() - halfWidth, halfHeight);
        mViews[2]->setGeometry(0, halfHeight, halfWidth, height() - halfHeight);
        mViews[3]->setGeometry(halfWidth, halfHeight, width() - halfWidth, height() - halfHeight);
        return;
    }
    if (gStageWindowOneWindow) {
        const qreal ratio = devicePixelRatioF();
        const QRect fitted = FitStageIntoParent(gCurrDocStageSize / ratio, QSizeF(size()));
        mViews[0]->setGeometry(fitted);
        return;
    }
    mViews[0]->setGeometry(rect());
}
