#pragma once

#include <QWidget>

class CurveCanvasClient;
class CurveParameterList;
class CurveWindowState;
class QLabel;
class QScrollArea;
class QSlider;
class QSplitter;
class ZTBezierView;
class ZTSpritesRulerView;

// The curve window: the parameter list on the left of a split view, the curve canvas on the right, the
// zoom slider and the scale field below the canvas. Its background is a light grey.
class ZTBeziersWindow : public QWidget
{
    Q_OBJECT

public:
    ZTBeziersWindow(CurveWindowState& state, CurveCanvasClient& client, CurveParameterList* list,
                    QWidget* parent = nullptr);

    ZTBezierView& beziersView() const { return *mView; }
    CurveParameterList& parameterList() const { return *mList; }
    QSlider& zoomSlider() const { return *mSlider; }
    QSplitter& splitView() const { return *mSplit; }
    ZTSpritesRulerView& timeRuler() const { return *mTimeRuler; }
    ZTSpritesRulerView& valueRuler() const { return *mValueRuler; }

    // The slider's positions run on a logarithmic scale from 0.05 to 20, 1 in the middle.
    static int sliderPosition(double scale);
    static double scaleOfSliderPosition(int position);
    // Shows the scale ("Scale: x1.00") and moves the slider, without applying anything.
    void showScale(double scale);
    void SetDrawer(int leftWidth);
    int GetBeziersLeftSplitViewWidth() const;

Q_SIGNALS:
    void sliderZoomChosen(double scale);
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CurveParameterList* mList;
    ZTBezierView* mView;
    QScrollArea* mListScroll;
    QSplitter* mSplit;
    QSlider* mSlider;
    QLabel* mScaleField;
    ZTSpritesRulerView* mTimeRuler;
    ZTSpritesRulerView* mValueRuler;
};
