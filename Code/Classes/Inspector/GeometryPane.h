#pragma once

#include "Inspector/SpriteLinkCommands.h"
#include "Platform/Geometry/RGBAColor.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class OVColorWell;
class OVSlider;
class QCheckBox;
class QComboBox;
class QLabel;
class SpriteLinkRow;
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

    GeometryPane(ValueControlOwner& owner, const SpriteLinkCommands& links, QWidget* parent = nullptr);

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
    // The camera's border colour well (7007) and its switches (7008 ortho, 7009 depth, 7010 clear depth).
    OVColorWell* cameraBorderColor() const { return mCameraBorderColor; }
    QCheckBox* cameraSwitch(int tag) const;
    // The light's colour wells (34 ambient, 38 diffuse, 42 specular) and its kind pop-up (item data 0-2).
    OVColorWell* lightColorWell(int tag) const;
    const std::vector<OVColorWell*>& lightColorWells() const { return mLightWells; }
    QComboBox* lightKindPopUp() const { return mLightKind; }
    // The link rows: position (ordinary item), camera eye and target, light source and target.
    SpriteLinkRow* linkRow(SpriteLinkCommands::Link link) const { return mLinkRows[size_t(link)]; }
    // The position link's look-ahead (item data -1 to 5) and loop mode (0 to 2) pop-ups.
    QComboBox* lookAheadPopUp() const { return mLookAhead; }
    QComboBox* loopModePopUp() const { return mLoopMode; }

Q_SIGNALS:
    void keyFrameClicked(int tag, Qt::KeyboardModifiers modifiers);
    void lockClicked(int tag);
    void showPointClicked(int tag);
    void cameraBorderColorChosen(const RGBAColor& colour);
    void cameraSwitchClicked(int tag, bool on);
    void lightColorChosen(int tag, const RGBAColor& colour);
    void lightKindChosen(int kind);

private:
    QWidget* makeOrdinaryItem();
    QWidget* makeCameraItem();
    QWidget* makeLightItem();
    QWidget* makeTiming();
    OVSlider* addControl(QWidget* item, int tag, const QString& title, bool keyFrame = true);
    void addSection(QWidget* item, const QString& caption, int groupTag, int showTag = 0);
    void addAxes(QWidget* item, int firstTag, const QStringList& titles);
    void addLinkRow(QWidget* item, SpriteLinkCommands::Link link, const QString& caption);
    void addPositionLinkSettings(QWidget* item);
    void addCameraSwitches(QWidget* item);
    void addLightColors(QWidget* item);
    QToolButton* makeToggle(QWidget* parent, int tag, const QString& toolTip);

    ValueControlOwner& mOwner;
    const SpriteLinkCommands& mLinks;
    std::array<SpriteLinkRow*, 5> mLinkRows{};
    QComboBox* mLookAhead = nullptr;
    QComboBox* mLoopMode = nullptr;
    QStackedWidget* mItems;
    std::vector<OVSlider*> mControls;
    std::array<QToolButton*, 9> mGroupButtons{};
    std::vector<QToolButton*> mLockButtons;
    std::vector<QToolButton*> mShowPointButtons;
    QLabel* mSizeLabel = nullptr;
    OVColorWell* mCameraBorderColor = nullptr;
    std::vector<QCheckBox*> mCameraSwitches;
    std::vector<OVColorWell*> mLightWells;
    QComboBox* mLightKind = nullptr;
};
