#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class OVSlider;
class QLabel;
class QStackedWidget;
class QToolButton;
class ValueControlOwner;

// The geometry pane: one item of value controls for ordinary sprites (position, rotation, size, fade,
// volume, anchor, rotation centre, link offset), one for cameras and one for lights, then the timing
// controls of every sprite; the group key-frame buttons, the proportion locks and the show-point toggles.
// It only builds and lays out; the inspector fills and enables what it holds.
class GeometryPane : public QWidget
{
    Q_OBJECT

public:
    enum Item
    {
        kOrdinaryItem = 0,
        kCameraItem = 1,
        kLightItem = 2
    };

    GeometryPane(ValueControlOwner& owner, QWidget* parent = nullptr);

    QStackedWidget* tabGeometricView() const { return mItems; }
    // Every value control of the pane, in the order they were made.
    const std::vector<OVSlider*>& controls() const { return mControls; }
    OVSlider* timingControl(int tag) const;
    // The nine group key-frame buttons, for the axis groups 7103-7111 in order.
    const std::array<QToolButton*, 9>& groupButtons() const { return mGroupButtons; }
    // The lock buttons (tags 6, 7, 8, 7004, 8003 in that order; 8003 is null here) and the show-point
    // buttons (12 anchor, 9 rotation centre, 69 path link point).
    QToolButton* lockButton(int tag) const;
    QToolButton* showPointButton(int tag) const;
    QLabel* sizeLabel() const { return mSizeLabel; }

Q_SIGNALS:
    void keyFrameClicked(int tag, Qt::KeyboardModifiers modifiers);
    void lockClicked(int tag);
    void showPointClicked(int tag);

private:
    QWidget* makeOrdinaryItem();
    QWidget* makeCameraItem();
    QWidget* makeLightItem();
    QWidget* makeTiming();
    OVSlider* addControl(QWidget* item, int tag, const QString& title, bool keyFrame = true);
    void addSection(QWidget* item, const QString& caption, int groupTag, int showTag = 0);
    void addAxes(QWidget* item, int firstTag, const QStringList& titles);
    QToolButton* makeToggle(QWidget* parent, int tag, const QString& toolTip);

    ValueControlOwner& mOwner;
    QStackedWidget* mItems;
    std::vector<OVSlider*> mControls;
    std::array<QToolButton*, 9> mGroupButtons{};
    std::vector<QToolButton*> mLockButtons;
    std::vector<QToolButton*> mShowPointButtons;
    QLabel* mSizeLabel = nullptr;
};
