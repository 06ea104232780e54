/*
 * Builds the column of value controls and render check boxes for the selected sprite, refills it
 * when the selection changes, and carries out clicks on the check boxes. The widgets are made
 * once, in the constructor; afterwards showSelection only shows, hides, enables and fills them.
 * Display reads the single sprite in gSpritesSelectedSprite, while a click is applied to the
 * sprites in gMultiSelectedSprites. The InspectorTag number ties the parts together: it finds a
 * box or control, picks the getter and setter of the object, and opens the undo bracket.
 */
#include "Inspector/ObjectOptionsPane.h"

#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Inspector/OVSlider.h"
#include "Inspector/PaneCommandBracket.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/InspectorTag.h"
#include "Objects/ZTGLObject.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace Tag = InspectorTag;

namespace {

// One render check box: title is its label, while ticked and cleared name the undo step for the
// state the click leads to.
struct RenderSwitch
{
    int tag;
    const char* title;
    const char* ticked;
    const char* cleared;
};

// The order here is the order of the boxes in the pane. A new row also needs its own case in apply
// and stateOf, because both send a tag they don't list to the normals setting.
constexpr RenderSwitch kSwitches[] = {
    {Tag::kDepth, "Depth Test", "Enable Depth", "Disable Depth"},
    {Tag::kSmoothSurface, "Smooth Surface", "Set Smooth Surface On", "Set Smooth Surface Off"},
    {Tag::kShowInternalFaces, "Show Internal Faces", "Show Internal Faces", "Hide Internal Faces"},
    {Tag::kReceiveLights, "Receive Lights", "Set Receive Light On", "Set Receive Light Off"},
    {Tag::kWireFrame, "Wire Frame", "Set Wire Frame On", "Set Wire Frame Off"},
    {Tag::kInvertNormals, "Invert Normals", "Set Invert Normals On", "Set Invert Normals Off"}};

// Null for a tag outside the table; ChooseRenderSwitch relies on this to keep foreign tags away
// from the default case of apply.
const RenderSwitch* switchOf(int tag)
{
    for (const RenderSwitch& entry : kSwitches) {
        if (entry.tag == tag)
            return &entry;
    }
    return nullptr;
}

// Expects a tag from kSwitches, since the default case stands for kInvertNormals and does not
// reject unknown tags.
void apply(ZTGLObject& object, int tag, bool on)
{
    switch (tag) {
    case Tag::kDepth:
        object.SetDepth(on);
        break;
    case Tag::kSmoothSurface:
        object.SetSmoothSurface(on);
        break;
    case Tag::kShowInternalFaces:
        object.SetShowInternalFaces(on);
        break;
    case Tag::kReceiveLights:
        object.SetReceiveLights(on);
        break;
    case Tag::kWireFrame:
        object.SetWireFrame(on);
        break;
    default:
        object.SetInvertNormals(on);
        break;
    }
}

// The reading counterpart of apply: both must pair a tag with the same property, or a box would
// show a different state from the one its click sets.
bool stateOf(const ZTGLObject& object, int tag)
{
    switch (tag) {
    case Tag::kDepth:
        return object.GetDepth();
    case Tag::kSmoothSurface:
        return object.GetSmoothSurface();
    case Tag::kShowInternalFaces:
        return object.GetShowInternalFaces();
    case Tag::kReceiveLights:
        return object.GetReceiveLights();
    case Tag::kWireFrame:
        return object.wireFrame();
    default:
        return object.invertNormals();
    }
}

// Both ends belong to the range, so 46 and 67 are kind parameters while 45 is not. The path
// parameters form a second range, tested beside this one in isKindParameter.
constexpr int kFirstKindParameter = 46;
constexpr int kLastKindParameter = 67;

QLabel* makeCaption(const QString& text, QWidget* parent)
{
    auto* caption = new QLabel(text, parent);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    return caption;
}

// Faces the pane may edit: not of a script, light, camera or song, and unlocked.
bool editableFaces(const ZTSprite& sprite)
{
    const int kind = sprite.mSpriteKind();
    return kind != kCastKindScript && kind != kCastKindLight && kind != kCastKindCamera &&
           kind != kCastKindSong && !sprite.GetLocked();
}

} // namespace

// The layout has to be installed first, because addKindParameters and addControl reach it through
// layout(). The order of the calls below is the order on screen, and also the order of mControls.
ObjectOptionsPane::ObjectOptionsPane(ValueControlOwner& owner, QWidget* parent)
    : QWidget(parent), mKindNote(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    addKindParameters(owner);
    layout->addWidget(makeCaption(tr("Rendering"), this));
    for (const RenderSwitch& entry : kSwitches) {
        auto* box = new QCheckBox(tr(entry.title), this);
        box->setProperty("tag", entry.tag);
        const int tag = entry.tag;
        // Connected to clicked, which Qt does not emit for setChecked, so refilling the boxes in
        // showSelection never runs a command or adds an undo step.
        connect(box, &QCheckBox::clicked, this, [tag](bool on) { ChooseRenderSwitch(tag, on); });
        mSwitches.push_back(box);
        layout->addWidget(box);
    }
    addControl(owner, Tag::kSlices, tr("Slices"), false);
    addControl(owner, Tag::kRadius, tr("Radius"), false);
    mKindNote->setWordWrap(true);
    layout->addWidget(mKindNote);
    layout->addStretch(1);
}

bool ObjectOptionsPane::isKindParameter(int parameter)
{
    return (parameter >= kFirstKindParameter && parameter <= kLastKindParameter) ||
           (parameter >= Tag::kPathFirst && parameter <= Tag::kPathLast);
}

// The slider's row widget goes into the layout, not the slider itself, so hiding a control means
// hiding its row. The owner receives the edits; the pane only passes on the key frame click.
void ObjectOptionsPane::addControl(ValueControlOwner& owner, int tag, const QString& title, bool keyFrame)
{
    OVSlider::Config config;
    config.tag = tag;
    config.title = title;
    config.owner = &owner;
    config.keyFrameButton = keyFrame;
    auto* slider = new OVSlider(config, this);
    connect(slider, &OVSlider::keyFrameClicked, this, &ObjectOptionsPane::keyFrameClicked);
    mControls.push_back(slider);
    layout()->addWidget(slider->row());
}

// Makes a caption and a control for every kind parameter, whatever is selected, so a change of
// selection creates no widgets. Captions are stored under the parameter number, which must stay
// below the size of mParameterCaptions.
void ObjectOptionsPane::addKindParameters(ValueControlOwner& owner)
{
    mKindCaption = makeCaption(tr("Shape"), this);
    layout()->addWidget(mKindCaption);
    for (int parameter = 0; parameter < Tag::kParameterCount; ++parameter) {
        if (!isKindParameter(parameter))
            continue;
        // The names are too long for the strip: each stands above its control.
        auto* name = new QLabel(this);
        name->setWordWrap(true);
        name->hide();
        layout()->addWidget(name);
        mParameterCaptions[parameter] = name;
        addControl(owner, parameter, QString(), true);
    }
}

QLabel* ObjectOptionsPane::parameterCaption(int parameter) const
{
    return isKindParameter(parameter) ? mParameterCaptions[size_t(parameter)] : nullptr;
}

QCheckBox* ObjectOptionsPane::renderSwitch(int tag) const
{
    for (QCheckBox* box : mSwitches) {
        if (box->property("tag").toInt() == tag)
            return box;
    }
    return nullptr;
}

OVSlider* ObjectOptionsPane::control(int tag) const
{
    for (OVSlider* slider : mControls) {
        if (slider->tag() == tag)
            return slider;
    }
    return nullptr;
}

// Works from three nested conditions: a sprite with an object, an object with surfaces (faces),
// and a sprite that is also unlocked and of an accepted kind (editable). Whenever faces or
// editable is true, sprite and object are not null, and the lines below dereference them on that
// ground.
void ObjectOptionsPane::showSelection()
{
    ZTSprite* sprite = gSpritesSelectedSprite;
    const ZTGLObject* object = sprite ? sprite->gCastOfSprite() : nullptr;
    const bool faces = object && object->totSurfaces() > 0;
    const bool editable = faces && editableFaces(*sprite);
    for (QCheckBox* box : mSwitches) {
        const int tag = box->property("tag").toInt();
        // Having faces is enough for most switches; smooth surface and receive lights also need an
        // editable sprite and the object's own consent.
        bool enabled = faces;
        if (tag == Tag::kSmoothSurface)
            enabled = editable && object->CanSmoothSurface();
        else if (tag == Tag::kReceiveLights)
            enabled = editable && object->AcceptsValuesOnPos(Tag::kReceiveLights);
        box->setEnabled(enabled);
        // A disabled box shows off.
        box->setChecked(enabled && stateOf(*object, tag));
    }
    bool anyKindParameter = false;
    for (OVSlider* slider : mControls) {
        if (!isKindParameter(slider->tag()))
            continue;
        // The flags are indexed by the tag itself, which is why tags that are not kind parameters,
        // such as slices and radius, are skipped first.
        const bool animated = sprite && sprite->GetParametersFlags()[size_t(slider->tag())];
        slider->row()->setVisible(animated);
        QLabel* name = parameterCaption(slider->tag());
        name->setVisible(animated);
        anyKindParameter = anyKindParameter || animated;
        // The parameter names are read after the panes are made.
        if (animated && slider->tag() < gParameterNames.size()) {
            name->setText(gParameterNames[slider->tag()]);
            slider->row()->setToolTip(name->text());
        }
    }
    mKindCaption->setVisible(anyKindParameter);
    // With no sprite the kind is -1, but editable is then false too, so neither comparison below
    // can enable a control.
    const int kind = sprite ? sprite->mSpriteKind() : -1;
    OVSlider* slices = control(Tag::kSlices);
    const bool hasSlices =
        editable && kind != kCastKind3DText && kind != kCastKind3DSModel && object->GetSlices() != -1;
    // A slice count of -1 marks an object without slices. A disabled control is not given a new
    // value, so the object is only asked when there is something to show.
    slices->setControlEnabled(hasSlices);
    if (hasSlices)
        slices->setFloatValue(float(object->GetSlices()));
    OVSlider* radius = control(Tag::kRadius);
    const bool hasRadius =
        editable && (kind == kCastKindRectangle || kind == kCastKindCube || kind == kCastKindPathRevolution);
    radius->setControlEnabled(hasRadius);
    if (hasRadius)
        radius->setFloatValue(object->GetRadius());
}

// Every selected object with surfaces gets the same state, even if it already had it, and each one
// is counted. With three sprites selected, one of them without surfaces, two are changed and
// counted. If none qualifies, the bracket closes without recording a step.
void ObjectOptionsPane::ChooseRenderSwitch(int tag, bool on)
{
    const RenderSwitch* entry = switchOf(tag);
    if (!entry || !gSpritesSelectedSprite)
        return;
    // Opened before the first apply, so that the undo snapshot holds the old states.
    PaneCommandBracket bracket(tag);
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        if (ZTGLObject* object = sprite->gCastOfSprite(); object && object->totSurfaces() > 0) {
            apply(*object, tag, on);
            bracket.count();
        }
    }
    // The name says the new state, whatever the number of objects.
    const QString name = QObject::tr(on ? entry->ticked : entry->cleared);
    bracket.close(name, name);
}
