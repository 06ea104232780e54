#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class OVSlider;
class QComboBox;
class QMenu;
class QPushButton;
class SpriteLinkField;
class QToolButton;
class ValueControlOwner;
class ZTSprite;
class ZTSprites;

// The parameters pane's part for text objects. A 2D text shows its scroll direction (tag 1400), speed (1401)
// and offset (1402); a counter its value source (1403), the sprite it counts (or "me"), scale (1404) and
// offset (1405); every text (2D, 3D, counter) the alignment buttons, the colour well and the font panel.
// Each choice applies to the selected sprites of the kind as one undo step.
class TextObjectsPane : public QWidget
{
    Q_OBJECT

public:
    // `refresh` fills the inspector again after a change that other controls show.
    TextObjectsPane(ValueControlOwner& owner, std::function<void()> refresh, QWidget* parent = nullptr);

    QComboBox* directionPopUp() const { return mDirection; }
    QComboBox* counterSourcePopUp() const { return mCounterSource; }
    SpriteLinkField* counterLinkField() const { return mLinkField; }
    QToolButton* counterLinkButton() const { return mLinkButton; }
    QToolButton* counterUnlinkButton() const { return mUnlinkButton; }
    OVSlider* control(int tag) const;

    // Shows the selected sprite's text settings; hidden for other kinds.
    void showSelection();

    static void ChooseScrollingTextDirectionPopUp(int direction);
    static void Choose2DCounterParameterPopUp(int source);
    // The selected counters count `sprite`, chosen from the link menu; a counter it would close a loop with
    // is left as it is.
    static void LinkCounterToSprite(ZTSprite* sprite);
    // The selected counters count their own values again.
    static void UnlinkCounters();
    // A sprite dragged from the timeline onto the counter's field (not the counter's own sprite); answers
    // whether a counter took it.
    static bool acceptsCounterDrop();
    static bool DropCounterSprite(ZTSprite* dragged);
    // The link button's menu: the document's sprites, those that would close a loop disabled.
    std::unique_ptr<QMenu> counterLinkMenu();
    // The source pop-up: the times, then the parameters the counted sprite animates.
    void SetCounterParameterSpriteLinkOutlets(ZTSprite* linked);

private:
    QWidget* makeScrollGroup(ValueControlOwner& owner);
    QWidget* makeCounterGroup(ValueControlOwner& owner);
    QWidget* makeStyleGroup();
    OVSlider* addSlider(ValueControlOwner& owner, int tag, const QString& title, QWidget* group);
    void openLinkMenu();
    void chooseColor();
    void chooseFont();

    std::function<void()> mRefresh;
    QWidget* mScrollGroup = nullptr;
    QWidget* mCounterGroup = nullptr;
    QWidget* mStyleGroup = nullptr;
    QComboBox* mDirection = nullptr;
    QComboBox* mCounterSource = nullptr;
    SpriteLinkField* mLinkField = nullptr;
    QToolButton* mLinkButton = nullptr;
    QToolButton* mUnlinkButton = nullptr;
    std::vector<QPushButton*> mAlignButtons;
    std::vector<OVSlider*> mControls;
};
