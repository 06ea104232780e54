/*
 * Builds the value controls for sprites, cameras and lights as three items of a stacked widget,
 * with the timing controls below. The make functions put each item together from sections, axis
 * rows, link rows and switches, and the add functions record the widgets in member lists as they
 * go. The accessors later hand out these lists or search them by tag. Most clicks leave the pane
 * as signals that carry the tag; the look-ahead and loop-mode pop-ups call the link commands
 * directly.
 */
#include "Inspector/GeometryPane.h"

#include "Inspector/OVColorWell.h"
#include "Inspector/OVSlider.h"
#include "Inspector/SpriteLinkRow.h"
#include "Objects/InspectorTag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Tag = InspectorTag;

namespace {

// The cast is unchecked, so the item must come from makeColumn, which gives it a QVBoxLayout.
QVBoxLayout* columnOf(QWidget* item)
{
    return static_cast<QVBoxLayout*>(item->layout());
}

QWidget* makeColumn(QWidget* parent)
{
    auto* item = new QWidget(parent);
    auto* layout = new QVBoxLayout(item);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    return item;
}

} // namespace

// The owner and the link commands are kept by reference and used by the controls later, so both
// must outlive the pane. The stacked widget is made in the initialiser list because the make
// functions use it as parent.
GeometryPane::GeometryPane(ValueControlOwner& owner, const SpriteLinkCommands& links, QWidget* parent)
    : QWidget(parent), mOwner(owner), mLinks(links), mItems(new QStackedWidget(this))
{
    // The order of these three calls must match the Item enum, whose values are the page indices:
    // 0 ordinary, 1 camera, 2 light.
    mItems->addWidget(makeOrdinaryItem());
    mItems->addWidget(makeCameraItem());
    mItems->addWidget(makeLightItem());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mItems);
    // The timing controls lie outside the stack and so stay in view whichever item is shown.
    layout->addWidget(makeTiming());
    layout->addStretch(1);
}

QToolButton* GeometryPane::makeToggle(QWidget* parent, int tag, const QString& toolTip)
{
    auto* button = new QToolButton(parent);
    // The tag is stored as a dynamic property, by which lockButton and showPointButton find the
    // toggle again.
    button->setProperty("tag", tag);
    button->setToolTip(toolTip);
    button->setFixedSize(18, 18);
    // A checkable button flips its own state before it sends clicked, so a receiver of the signal
    // sees the new state.
    button->setCheckable(true);
    return button;
}

void GeometryPane::addSection(QWidget* item, const QString& caption, int groupTag, int showTag)
{
    auto* header = new QWidget(item);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 4, 0, 0);
    // A group tag of 0 makes a section without a group key-frame button.
    if (groupTag) {
        auto* button = new QToolButton(header);
        button->setObjectName(QString("keyFrameGroup%1").arg(groupTag));
        button->setFixedSize(14, 14);
        button->setToolTip(tr("Add or remove a key frame on the three axes"));
        connect(button, &QToolButton::clicked, this, [this, groupTag] {
            // The clicked signal carries no keyboard modifiers, so they are asked for at the
            // moment of the click.
            Q_EMIT keyFrameClicked(groupTag, QGuiApplication::queryKeyboardModifiers());
        });
        // The group tags must be consecutive from kGroupPosition and fit the nine slots: with 7103
        // as the first, 7105 goes to slot 2. A tag outside that range would write past the array.
        mGroupButtons[size_t(groupTag - Tag::kGroupPosition)] = button;
        row->addWidget(button);
    }
    auto* label = new QLabel(caption, header);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    row->addWidget(label);
    // Only the caption of the size section is kept, for sizeLabel.
    if (groupTag == Tag::kGroupSize)
        mSizeLabel = label;
    row->addStretch(1);
    // A show tag of 0, the default, leaves the toggle out.
    if (showTag) {
        QToolButton* toggle = makeToggle(header, showTag, tr("Show the point on the stage"));
        toggle->setText("◎");
        connect(toggle, &QToolButton::clicked, this, [this, showTag] { Q_EMIT showPointClicked(showTag); });
        mShowPointButtons.push_back(toggle);
        row->addWidget(toggle);
    }
    columnOf(item)->addWidget(header);
}

OVSlider* GeometryPane::addControl(QWidget* item, int tag, const QString& title, bool keyFrame)
{
    // Every value control of the pane is made here, which is what keeps mControls complete. The
    // caller decides with keyFrame whether the control gets a key-frame button, and timing tags
    // are marked as fields in seconds.
    OVSlider::Config config;
    config.tag = tag;
    config.title = title;
    config.owner = &mOwner;
    config.keyFrameButton = keyFrame;
    config.secondsField = Tag::isTiming(tag);
    auto* slider = new OVSlider(config, item);
    // The control's signal is passed on as the pane's own, so single controls and group buttons
    // reach the receiver through one signal and differ by tag.
    connect(slider, &OVSlider::keyFrameClicked, this, &GeometryPane::keyFrameClicked);
    mControls.push_back(slider);
    columnOf(item)->addWidget(slider->row());
    return slider;
}

void GeometryPane::addAxes(QWidget* item, int firstTag, const QStringList& titles)
{
    for (int i = 0; i < titles.size(); ++i) {
        // The tags of the axes must be consecutive: with the size tags starting at 6, the titles
        // X, Y and Z get 6, 7 and 8.
        OVSlider* slider = addControl(item, firstTag + i, titles[i]);
        const int tag = firstTag + i;
        // Only the three sizes and the camera's width take part in keeping proportions; the other
        // axes are finished here.
        const bool lockable = Tag::isSize(tag) || tag == Tag::kCameraWidth;
        if (!lockable)
            continue;
        QToolButton* lock = makeToggle(slider->row(), tag, tr("Keep the proportions"));
        lock->setObjectName(QString("lock%1").arg(tag));
        connect(lock, &QToolButton::clicked, this, [this, tag] { Q_EMIT lockClicked(tag); });
        // The lock goes in at position 4 of the row the slider has built. Both the position and
        // the cast rely on that row's horizontal layout, so a change to the row in OVSlider has to
        // be matched here.
        static_cast<QHBoxLayout*>(slider->row()->layout())->insertWidget(4, lock);
        mLockButtons.push_back(lock);
    }
}

QWidget* GeometryPane::makeOrdinaryItem()
{
    QWidget* item = makeColumn(mItems);
    const QStringList xyz{"X", "Y", "Z"};
    addSection(item, tr("Position"), Tag::kGroupPosition);
    addAxes(item, Tag::kPosX, xyz);
    addSection(item, tr("Rotation"), Tag::kGroupRotation);
    addAxes(item, Tag::kRotX, xyz);
    addSection(item, tr("Size"), Tag::kGroupSize);
    addAxes(item, Tag::kSizeX, xyz);
    addSection(item, tr("Fade and Volume"), 0);
    addControl(item, Tag::kFade, tr("Fade"));
    addControl(item, Tag::kVolume, tr("Volume"));
    // The anchor's first tag serves twice: as the tag of the show-point toggle and, in the next
    // call, as the tag of the X control.
    addSection(item, tr("Anchor"), Tag::kGroupAnchor, Tag::kAnchorX);
    addAxes(item, Tag::kAnchorX, xyz);
    addSection(item, tr("Rotation Center"), Tag::kGroupRotationCentre, Tag::kRotationCentreX);
    addAxes(item, Tag::kRotationCentreX, xyz);
    addSection(item, tr("Path Link"), 0, Tag::kPathFirst);
    addLinkRow(item, SpriteLinkCommands::kPosition, tr("Follows"));
    addPositionLinkSettings(item);
    addControl(item, Tag::kLinkOffset, tr("Time Offset"));
    return item;
}

QWidget* GeometryPane::makeCameraItem()
{
    QWidget* item = makeColumn(mItems);
    const QStringList xyz{"X", "Y", "Z"};
    addSection(item, tr("Eye"), Tag::kGroupCameraEye);
    addAxes(item, Tag::kCameraEyeX, xyz);
    addLinkRow(item, SpriteLinkCommands::kCameraEye, tr("Linked to"));
    addSection(item, tr("Target"), Tag::kGroupCameraTarget);
    // The target's three tags follow directly on the eye's, hence the offset of 3.
    addAxes(item, Tag::kCameraEyeX + 3, xyz);
    addLinkRow(item, SpriteLinkCommands::kCameraTarget, tr("Linked to"));
    addSection(item, tr("Lens"), 0);
    addControl(item, Tag::kCameraLens, tr("Lens"));
    addControl(item, Tag::kCameraRoll, tr("Roll"));
    addControl(item, Tag::kCameraFade, tr("Fade"));
    addControl(item, Tag::kCameraDistance, tr("Distance"), false);
    addSection(item, tr("Viewport"), 0);
    addControl(item, Tag::kCameraOriginX, tr("Left"), false);
    addControl(item, Tag::kCameraOriginY, tr("Bottom"), false);
    // Width goes through addAxes, though it is a single field, because only addAxes adds a
    // proportion lock. That way always asks for a key-frame button, which is hidden again below.
    addAxes(item, Tag::kCameraWidth, {tr("Width")});
    addControl(item, Tag::kCameraHeight, tr("Height"), false);
    addControl(item, Tag::kCameraBorder, tr("Border"), false);
    // The viewport fields are object values without key frames.
    for (OVSlider* slider : mControls) {
        // mControls also holds the ordinary item's controls by now, so the tag picks out the
        // width. The button is tested because a control may have none.
        if (slider->tag() == Tag::kCameraWidth && slider->keyFrameButton())
            slider->keyFrameButton()->hide();
    }
    addCameraSwitches(item);
    return item;
}

QWidget* GeometryPane::makeLightItem()
{
    QWidget* item = makeColumn(mItems);
    const QStringList xyz{"X", "Y", "Z"};
    addSection(item, tr("Source"), Tag::kGroupLightSource);
    addAxes(item, Tag::kLightSourceX, xyz);
    addLinkRow(item, SpriteLinkCommands::kLightSource, tr("Linked to"));
    addSection(item, tr("Target"), Tag::kGroupLightTarget);
    addAxes(item, Tag::kLightTargetX, xyz);
    addLinkRow(item, SpriteLinkCommands::kLightTarget, tr("Linked to"));
    addSection(item, tr("Spot"), 0);
    addControl(item, Tag::kLightSpotAngle, tr("Spot Angle"));
    addControl(item, Tag::kLightFocus, tr("Focus"));
    // Decay has the tag right after focus.
    addControl(item, Tag::kLightFocus + 1, tr("Decay"));
    addLightColors(item);
    return item;
}

QWidget* GeometryPane::makeTiming()
{
    // The parent is the pane itself and not the stack, as this column is shown with each of the
    // items.
    QWidget* item = makeColumn(this);
    addSection(item, tr("Timing"), 0);
    addControl(item, Tag::kStart, tr("Start"), false);
    addControl(item, Tag::kEnd, tr("End"), false);
    addControl(item, Tag::kDuration, tr("Duration"), false);
    return item;
}

void GeometryPane::addLinkRow(QWidget* item, SpriteLinkCommands::Link link, const QString& caption)
{
    auto* row = new SpriteLinkRow(mLinks, link, caption, item);
    // The link's enum value is the index into mLinkRows, which has five slots: one for the
    // position, two for the camera and two for the light. A further link needs a larger array, and
    // a second row for the same link would replace the first.
    mLinkRows[size_t(link)] = row;
    columnOf(item)->addWidget(row);
}

void GeometryPane::addPositionLinkSettings(QWidget* item)
{
    auto* row = new QWidget(item);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    mLookAhead = new QComboBox(row);
    mLookAhead->setToolTip(tr("The axis turned along the followed path"));
    // The data run one behind the index because of this entry: "No Alignment" is index 0 with -1,
    // "X Along Path" index 1 with 0, and "-X Along Path" index 4 with 3. The handler therefore
    // reads the item data and not the index.
    mLookAhead->addItem(tr("No Alignment"), -1);
    const QString axes[] = {tr("X Along Path"),  tr("Y Along Path"),  tr("Z Along Path"),
                            tr("-X Along Path"), tr("-Y Along Path"), tr("-Z Along Path")};
    for (int axis = 0; axis < 6; ++axis)
        mLookAhead->addItem(axes[axis], axis);
    mLoopMode = new QComboBox(row);
    mLoopMode->setToolTip(tr("Outside the followed sprite's time"));
    mLoopMode->addItem(tr("Hide"), 0);
    mLoopMode->addItem(tr("Hold"), 1);
    mLoopMode->addItem(tr("Loop"), 2);
    // These two pop-ups have no signal of the pane; the choice goes straight to the link commands.
    // As activated comes only from the user, filling the pop-ups from code changes no link.
    connect(mLookAhead, &QComboBox::activated, this,
            [this](int index) { mLinks.ChooseLookAhead(mLookAhead->itemData(index).toInt()); });
    connect(mLoopMode, &QComboBox::activated, this,
            [this](int index) { mLinks.ChooseLinkedSpriteLoopMode(mLoopMode->itemData(index).toInt()); });
    layout->addWidget(mLookAhead);
    layout->addWidget(mLoopMode);
    columnOf(item)->addWidget(row);
}

void GeometryPane::addCameraSwitches(QWidget* item)
{
    addSection(item, tr("Rendering"), 0);
    mCameraBorderColor = new OVColorWell(Tag::kCameraBorderColor, false, item);
    mCameraBorderColor->setToolTip(tr("Border Color"));
    // There is one border colour well, so its tag is dropped and the signal carries the colour
    // alone.
    connect(mCameraBorderColor, &OVColorWell::colorChosen, this,
            [this](int, const RGBAColor& colour) { Q_EMIT cameraBorderColorChosen(colour); });
    auto* colourRow = new QWidget(item);
    auto* colourLayout = new QHBoxLayout(colourRow);
    colourLayout->setContentsMargins(0, 0, 0, 0);
    colourLayout->addWidget(new QLabel(tr("Border Color"), colourRow));
    colourLayout->addWidget(mCameraBorderColor->row());
    columnOf(item)->addWidget(colourRow);
    const std::pair<int, QString> switches[] = {{Tag::kCameraOrtho, tr("Orthographic")},
                                                {Tag::kCameraDepth, tr("Depth Test")},
                                                {Tag::kCameraClearDepthBuffer, tr("Clear Depth Buffer")}};
    for (const auto& [tag, title] : switches) {
        auto* box = new QCheckBox(title, item);
        box->setProperty("tag", tag);
        // The tag is copied into a capture of its own, since a structured binding cannot be
        // captured directly before C++20. The clicked signal is sent for the user's clicks and not
        // for setChecked, so the box can be filled without changing a camera.
        connect(box, &QCheckBox::clicked, this,
                [this, tag = tag](bool on) { Q_EMIT cameraSwitchClicked(tag, on); });
        mCameraSwitches.push_back(box);
        columnOf(item)->addWidget(box);
    }
}

void GeometryPane::addLightColors(QWidget* item)
{
    addSection(item, tr("Light"), 0);
    mLightKind = new QComboBox(item);
    mLightKind->addItem(tr("Directional"), 0);
    mLightKind->addItem(tr("Point"), 1);
    mLightKind->addItem(tr("Spot"), 2);
    // The item data is sent as the light's kind, where 2 stands for a spot.
    connect(mLightKind, &QComboBox::activated, this,
            [this](int index) { Q_EMIT lightKindChosen(mLightKind->itemData(index).toInt()); });
    columnOf(item)->addWidget(mLightKind);
    const std::pair<int, QString> wells[] = {{Tag::kLightAmbientRed, tr("Ambient")},
                                             {Tag::kLightDiffuseRed, tr("Diffuse")},
                                             {Tag::kLightSpecularRed, tr("Specular")}};
    for (const auto& [tag, title] : wells) {
        auto* row = new QWidget(item);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* well = new OVColorWell(tag, true, row);
        well->setToolTip(title);
        auto* caption = new QLabel(title, row);
        // The fixed width lines up the three wells under each other, however long their captions
        // are.
        caption->setFixedWidth(70);
        layout->addWidget(caption);
        layout->addWidget(well->row());
        // The signal keeps the well's tag, the tag of the colour's red parameter, which tells the
        // receiver which of the three colours was chosen.
        connect(well, &OVColorWell::colorChosen, this, &GeometryPane::lightColorChosen);
        connect(well, &OVColorWell::keyFrameClicked, this, &GeometryPane::keyFrameClicked);
        mLightWells.push_back(well);
        columnOf(item)->addWidget(row);
    }
}

// Finds the box by the tag property set when it was made; a tag that is no camera switch gives
// null, so callers must test the result.
QCheckBox* GeometryPane::cameraSwitch(int tag) const
{
    for (QCheckBox* box : mCameraSwitches) {
        if (box->property("tag").toInt() == tag)
            return box;
    }
    return nullptr;
}

// Wells are found by the tag of their red parameter; the tags of the other components give null.
OVColorWell* GeometryPane::lightColorWell(int tag) const
{
    for (OVColorWell* well : mLightWells) {
        if (well->tag() == tag)
            return well;
    }
    return nullptr;
}

OVSlider* GeometryPane::timingControl(int tag) const
{
    // The search runs over all controls of the pane and not just the timing ones, so the tag of
    // any other control finds that control. If a tag occurred twice, the one made first would be
    // returned.
    for (OVSlider* slider : mControls) {
        if (slider->tag() == tag)
            return slider;
    }
    return nullptr;
}

QToolButton* GeometryPane::lockButton(int tag) const
{
    // Locks exist just for the tags addAxes treats as lockable; others give null.
    for (QToolButton* button : mLockButtons) {
        if (button->property("tag").toInt() == tag)
            return button;
    }
    return nullptr;
}

QToolButton* GeometryPane::showPointButton(int tag) const
{
    // Only the sections made with a show tag have such a toggle: anchor, rotation centre and path
    // link.
    for (QToolButton* button : mShowPointButtons) {
        if (button->property("tag").toInt() == tag)
            return button;
    }
    return nullptr;
}
