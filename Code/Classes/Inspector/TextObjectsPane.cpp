/*
 * Builds the inspector controls for text sprites and carries out the commands behind them. The
 * constructor makes three groups (scrolling, counter, style), and showSelection shows those that
 * fit the kind of the selected sprite and fills them from its object. The commands are mostly
 * static and work on the global selection, so a control's handler runs the command first and then,
 * where other controls depend on the result, calls the refresh callback to have the inspector
 * filled again. Commands on counters snapshot the values in gUndoObj before the first change and
 * register them afterwards under the same keys.
 */
#include "Inspector/TextObjectsPane.h"

#include "Animation/OVUndo.h"
#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Inspector/OVSlider.h"
#include "Inspector/PaneCommandBracket.h"
#include "Inspector/SpriteLinkCommands.h"
#include "Inspector/SpriteLinkField.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/InspectorTag.h"
#include "Objects/StyledTextObject.h"
#include "Platform/Text/VisibleText.h"
#include "TextKinds/CounterValueSource.h"
#include "TextKinds/TextStyleCommands.h"
#include "TextKinds/ZTGL2DCounter.h"
#include "TextKinds/ZTGLText.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace Tag = InspectorTag;

namespace {

// Null for no sprite, for a sprite without an object and for an object of another class, so
// callers need just this one test.
ZTGL2DCounter* counterOf(const ZTSprite* sprite)
{
    return sprite ? dynamic_cast<ZTGL2DCounter*>(sprite->gCastOfSprite()) : nullptr;
}

// Locked sprites are left out here, which is why the commands below don't test the lock
// themselves. The result is a copy, so the same list can serve the undo snapshot and the loop that
// follows it.
std::vector<ZTSprite*> selectedOfKind(int kind)
{
    std::vector<ZTSprite*> sprites;
    for (ZTSprite* sprite : gMultiSelectedSprites)
        if (sprite->mSpriteKind() == kind && !sprite->GetLocked())
            sprites.push_back(sprite);
    return sprites;
}

// Decides whether the pane shows at all; a further text kind has to be added here as well as to
// its own group.
bool isTextKind(int kind)
{
    return kind == kCastKind2DText || kind == kCastKind3DText || kind == kCastKindCounter;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Each selected counter counts `target` (null: its own value) unless that would close a loop; one undo step
// named by how many counters changed.
int linkCounters(ZTSprite* target, const QString& singular, const QString& plural)
{
    // Callers make sure that gUndoObj exists; it is used here without a test.
    const std::vector<ZTSprite*> counters = selectedOfKind(kCastKindCounter);
    const QStringList keys{QStringLiteral("parameterSpriteHierarchicalIndex")};
    // The snapshot must come before the first link is changed, and it covers the counters that the
    // loop then skips too.
    gUndoObj->MemorizeValuesForUndoWithCastsKeys(counters, keys);
    int changed = 0;
    for (ZTSprite* own : counters) {
        ZTGL2DCounter* counter = counterOf(own);
        // Unlinking passes a null target, which can close no loop, so the test is left out for it.
        // With three counters selected and one that would close a loop, that one keeps its link,
        // changed ends at 2 and the plural name is used.
        if (!counter || (target && SpriteLinkCommands::wouldBeCircular(target, own)))
            continue;
        counter->LinkParameterToSprite(target);
        ++changed;
    }
    // With nothing changed the name is a null string; the keys must match those memorized above.
    gUndoObj->RegisterUndoCastsWithActionNameKeys(changed == 0   ? QString()
                                                  : changed == 1 ? singular
                                                                 : plural,
                                                  keys);
    return changed;
}

} // namespace

// The owner is only passed on to the sliders, while the refresh callback is kept for the handlers
// that the groups connect. showSelection relies on all three groups and their sliders existing, so
// they are made here once and later only shown or hidden.
TextObjectsPane::TextObjectsPane(ValueControlOwner& owner, std::function<void()> refresh, QWidget* parent)
    : QWidget(parent), mRefresh(std::move(refresh))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    mScrollGroup = makeScrollGroup(owner);
    mCounterGroup = makeCounterGroup(owner);
    mStyleGroup = makeStyleGroup();
    layout->addWidget(mScrollGroup);
    layout->addWidget(mCounterGroup);
    layout->addWidget(mStyleGroup);
}

// The group must already have its layout, because the slider's row is added to it here. Sliders
// are also collected in mControls, where control() finds them by tag; a tag used twice would give
// back the first one made.
OVSlider* TextObjectsPane::addSlider(ValueControlOwner& owner, int tag, const QString& title, QWidget* group)
{
    OVSlider::Config config;
    config.tag = tag;
    config.title = title;
    // The configuration holds the owner's address, not a copy of it.
    config.owner = &owner;
    auto* slider = new OVSlider(config, group);
    mControls.push_back(slider);
    group->layout()->addWidget(slider->row());
    return slider;
}

QWidget* TextObjectsPane::makeScrollGroup(ValueControlOwner& owner)
{
    auto* group = new QWidget(this);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption(tr("2D Text"), group));
    mDirection = new QComboBox(group);
    // The number is the direction as the text object stores it. QT_TR_NOOP only marks the titles
    // for translation; tr() in the loop looks them up.
    const std::pair<int, const char*> directions[] = {{0, QT_TR_NOOP("Still")},
                                                      {1, QT_TR_NOOP("Scroll Up")},
                                                      {2, QT_TR_NOOP("Scroll Left")},
                                                      {3, QT_TR_NOOP("Scroll Down")},
                                                      {4, QT_TR_NOOP("Scroll Right")}};
    for (const auto& [direction, title] : directions)
        mDirection->addItem(tr(title), direction);
    // The signal activated comes from the user's choice only, so showSelection can set the current
    // index without starting a command. The handler reads the direction from the item's data,
    // which keeps it independent of the order of the entries.
    connect(mDirection, &QComboBox::activated, this, [this](int index) {
        ChooseScrollingTextDirectionPopUp(mDirection->itemData(index).toInt());
        if (mRefresh)
            mRefresh();
    });
    layout->addWidget(mDirection);
    addSlider(owner, Tag::kScrollSpeed, tr("Speed"), group);
    addSlider(owner, Tag::kScrollOffset, tr("Offset"), group);
    return group;
}

QWidget* TextObjectsPane::makeCounterGroup(ValueControlOwner& owner)
{
    auto* group = new QWidget(this);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption(tr("Counter"), group));
    // The field gets two callbacks: one says whether a drop is welcome now, the other performs it
    // and answers whether a counter took the sprite. Only a successful link refreshes the
    // inspector.
    mLinkField = new SpriteLinkField({[] { return acceptsCounterDrop(); },
                                      [this](ZTSprite* dragged) {
                                          const bool linked = DropCounterSprite(dragged);
                                          if (linked && mRefresh)
                                              mRefresh();
                                          return linked;
                                      }},
                                     group);
    mLinkField->setToolTip(tr("Drop a sprite from the timeline here"));
    layout->addWidget(mLinkField);
    auto* linkRow = new QWidget(group);
    auto* row = new QHBoxLayout(linkRow);
    row->setContentsMargins(0, 0, 0, 0);
    mLinkButton = new QToolButton(linkRow);
    mLinkButton->setText(tr("Link…"));
    connect(mLinkButton, &QToolButton::clicked, this, [this] { openLinkMenu(); });
    mUnlinkButton = new QToolButton(linkRow);
    mUnlinkButton->setText(tr("Unlink"));
    connect(mUnlinkButton, &QToolButton::clicked, this, [this] {
        UnlinkCounters();
        if (mRefresh)
            mRefresh();
    });
    row->addWidget(mLinkButton);
    row->addWidget(mUnlinkButton);
    layout->addWidget(linkRow);
    // Left empty here, since its entries depend on the counted sprite;
    // SetCounterParameterSpriteLinkOutlets fills it on each showing of a counter.
    mCounterSource = new QComboBox(group);
    connect(mCounterSource, &QComboBox::activated, this, [this](int index) {
        Choose2DCounterParameterPopUp(mCounterSource->itemData(index).toInt());
        if (mRefresh)
            mRefresh();
    });
    layout->addWidget(mCounterSource);
    addSlider(owner, Tag::kCounterScale, tr("Scale"), group);
    addSlider(owner, Tag::kCounterOffset, tr("Offset"), group);
    return group;
}

// Unlike the other groups this one has no sliders and needs no owner. Its handlers go through
// TextStyleCommands and don't call the refresh callback.
QWidget* TextObjectsPane::makeStyleGroup()
{
    auto* group = new QWidget(this);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption(tr("Text"), group));
    auto* buttons = new QWidget(group);
    auto* grid = new QGridLayout(buttons);
    grid->setContentsMargins(0, 0, 0, 0);
    const std::pair<int, const char*> alignments[] = {
        {StyledTextObject::kAlignLeft, QT_TR_NOOP("Left")},
        {StyledTextObject::kAlignCenter, QT_TR_NOOP("Center")},
        {StyledTextObject::kAlignRight, QT_TR_NOOP("Right")},
        {StyledTextObject::kAlignJustified, QT_TR_NOOP("Justify")}};
    for (const auto& [alignment, title] : alignments) {
        auto* button = new QPushButton(tr(title), buttons);
        const int column = static_cast<int>(mAlignButtons.size()) % 2;
        const int line = static_cast<int>(mAlignButtons.size()) / 2;
        // A plain copy for the lambda, because C++17 does not let a lambda capture a structured
        // binding.
        const int tag = alignment;
        connect(button, &QPushButton::clicked, this, [tag] {
            if (gSpritesObj)
                TextStyleCommands(*gSpritesObj).ChangeTextAlignment(tag);
        });
        mAlignButtons.push_back(button);
        grid->addWidget(button, line, column);
    }
    layout->addWidget(buttons);
    auto* colour = new QPushButton(tr("Colour…"), buttons);
    connect(colour, &QPushButton::clicked, this, [this] { chooseColor(); });
    auto* font = new QPushButton(tr("Font…"), buttons);
    connect(font, &QPushButton::clicked, this, [this] { chooseFont(); });
    grid->addWidget(colour, 2, 0);
    grid->addWidget(font, 2, 1);
    return group;
}

// Null for a tag that no slider has.
OVSlider* TextObjectsPane::control(int tag) const
{
    for (OVSlider* slider : mControls)
        if (slider->tag() == tag)
            return slider;
    return nullptr;
}

// Reads the one selected sprite, although the commands reach all selected sprites of its kind.
// Without a sprite the kind is -1, which matches no text kind and hides the pane.
void TextObjectsPane::showSelection()
{
    ZTSprite* sprite = gSpritesSelectedSprite;
    const int kind = sprite ? sprite->mSpriteKind() : -1;
    const ZTGLObject* object = sprite ? sprite->gCastOfSprite() : nullptr;
    // A sprite without an object counts as not editable, just like a locked one.
    const bool editable = object && !sprite->GetLocked();
    mScrollGroup->setVisible(kind == kCastKind2DText);
    mCounterGroup->setVisible(kind == kCastKindCounter);
    mStyleGroup->setVisible(isTextKind(kind));
    setVisible(isTextKind(kind));
    // A 3D text shows the style group too, but its alignment buttons stay disabled.
    for (QPushButton* button : mAlignButtons)
        button->setEnabled(editable && kind != kCastKind3DText);
    if (kind == kCastKind2DText && object) {
        // The parameter is cast to int to match the item data; a value outside the list gives
        // index -1 and leaves the pop-up without a current entry.
        mDirection->setCurrentIndex(
            mDirection->findData(static_cast<int>(object->GetTimeParameter(Tag::kScrollDirection))));
        mDirection->setEnabled(editable);
        // control() is used without a null test, which holds as long as makeScrollGroup adds a
        // slider for both of these tags.
        for (int tag : {Tag::kScrollSpeed, Tag::kScrollOffset}) {
            control(tag)->setControlEnabled(editable);
            control(tag)->setFloatValue(object->GetTimeParameter(tag));
        }
    }
    if (const ZTGL2DCounter* counter = counterOf(sprite)) {
        // Fills the source pop-up again before it is enabled below; the cast gives null when the
        // counter has no linked sprite.
        SetCounterParameterSpriteLinkOutlets(dynamic_cast<ZTSprite*>(counter->GetParameterLinkedSprite()));
        mCounterSource->setEnabled(editable);
        mLinkButton->setEnabled(editable);
        for (int tag : {Tag::kCounterScale, Tag::kCounterOffset}) {
            control(tag)->setControlEnabled(editable);
            control(tag)->setFloatValue(counter->GetTimeParameter(tag));
        }
    }
}

// The argument decides the unlink button, the icon and whose parameters are listed, while the name
// and the current source come from the selected sprite's counter. The list is made anew each time,
// as another linked sprite may animate other parameters.
void TextObjectsPane::SetCounterParameterSpriteLinkOutlets(ZTSprite* linked)
{
    const ZTGL2DCounter* counter = counterOf(gSpritesSelectedSprite);
    // A counter is found only on an existing sprite, so the lock is never asked of a null
    // selection.
    const bool editable = counter && !gSpritesSelectedSprite->GetLocked();
    mLinkField->setEnabled(editable);
    // Without a link the counter counts its own sprite: "me". A disabled field names nothing.
    mLinkField->setText(editable ? QStringLiteral("     ") +
                                       VisibleText::name(counter->GetParameterLinkedSpriteName())
                                 : QString());
    mUnlinkButton->setEnabled(linked != nullptr && editable);
    mLinkButton->setIcon(SpriteLinkCommands::kindIcon(editable ? linked : nullptr));
    // Clearing and refilling emits no activated signal, so no command runs meanwhile.
    mCounterSource->clear();
    const std::pair<int, const char*> times[] = {
        {CounterValueSource::kAnimationSeconds, QT_TR_NOOP("Animation Time in Seconds")},
        {CounterValueSource::kAnimationFrames, QT_TR_NOOP("Animation Time in Frames")},
        {CounterValueSource::kLocalSeconds, QT_TR_NOOP("Sprite Time in Seconds")},
        {CounterValueSource::kLocalFrames, QT_TR_NOOP("Sprite Time in Frames")}};
    for (const auto& [source, title] : times)
        mCounterSource->addItem(tr(title), source);
    // Without a link the counter offers the animated parameters of its own sprite.
    const ZTSprite* flagsOf = linked ? linked : gSpritesSelectedSprite;
    if (flagsOf) {
        // Only parameters flagged 1 are listed, each with its index as item data. Time sources and
        // parameter indexes share that data, and findData returns the first match, so their
        // numbers must stay distinct. An index beyond gParameterNames shows as its number.
        const CastParameterFlags& flags = flagsOf->GetParametersFlags();
        for (int index = 0; index < AnimatableParameterTable::kParameterCount; ++index)
            if (flags[static_cast<size_t>(index)] == 1)
                mCounterSource->addItem(
                    index < gParameterNames.size() ? gParameterNames[index] : QString::number(index), index);
    }
    if (!counter)
        return;
    int item = mCounterSource->findData(counter->valueSource());
    // The stored source can be missing after a change of link: if it is parameter 5 and the sprite
    // now counted does not have flags[5] at 1, findData gives -1. The sprite's time in frames is
    // then selected and also written into the counter, so showing the pane can change the object.
    if (item < 0) {
        item = mCounterSource->findData(static_cast<int>(CounterValueSource::kLocalFrames));
        const_cast<ZTGL2DCounter*>(counter)->SetTimeParameterTo(ZTGL2DCounter::kTagSource,
                                                                CounterValueSource::kLocalFrames);
    }
    mCounterSource->setCurrentIndex(item);
}

// Only texts whose direction differs are set and counted by the bracket, which must be opened
// before the first change.
void TextObjectsPane::ChooseScrollingTextDirectionPopUp(int direction)
{
    if (!gSpritesSelectedSprite)
        return;
    PaneCommandBracket bracket(Tag::kScrollDirection);
    for (ZTSprite* sprite : selectedOfKind(kCastKind2DText))
        if (auto* text = dynamic_cast<ZTGLText*>(sprite->gCastOfSprite());
            text && text->GetScrollingTextDirection() != direction) {
            text->SetScrollingTextDirection(direction);
            bracket.count();
        }
    const QString name = tr("Set Scrolling Direction");
    // The same name serves for one changed text and for several.
    bracket.close(name, name);
}

// The source is either a CounterValueSource constant or a parameter index, as the pop-up's item
// data holds it.
void TextObjectsPane::Choose2DCounterParameterPopUp(int source)
{
    if (!gSpritesSelectedSprite || !gUndoObj)
        return;
    const std::vector<ZTSprite*> counters = selectedOfKind(kCastKindCounter);
    const QStringList keys{QStringLiteral("gParameter")};
    gUndoObj->MemorizeValuesForUndoWithCastsKeys(counters, keys);
    int changed = 0;
    // Counters already on this source are skipped: with three selected and one of them there, two
    // change. If none changes, the undo name is a null string.
    for (ZTSprite* sprite : counters)
        if (ZTGL2DCounter* counter = counterOf(sprite); counter && counter->valueSource() != source) {
            counter->SetTimeParameterTo(ZTGL2DCounter::kTagSource, static_cast<float>(source));
            ++changed;
        }
    gUndoObj->RegisterUndoCastsWithActionNameKeys(changed > 0 ? tr("Set Counter Parameter") : QString(),
                                                  keys);
}

// A null sprite must be turned away here, because linkCounters takes null to mean unlinking.
void TextObjectsPane::LinkCounterToSprite(ZTSprite* sprite)
{
    if (!gSpritesSelectedSprite || !gUndoObj || !sprite)
        return;
    linkCounters(sprite, tr("Link Sprite Counter"), tr("Link Sprites Counter"));
}

void TextObjectsPane::UnlinkCounters()
{
    if (!gSpritesSelectedSprite || !gUndoObj)
        return;
    linkCounters(nullptr, tr("Unlink Sprite Counter"), tr("Unlink Sprites Counter"));
}

// Asked by the field's callback and again by DropCounterSprite, so both follow the same rule; an
// open modal dialog also refuses the drop.
bool TextObjectsPane::acceptsCounterDrop()
{
    return counterOf(gSpritesSelectedSprite) && !gSpritesSelectedSprite->GetLocked() &&
           !QApplication::activeModalWidget();
}

// The drop lands on the selected sprite's field but links all selected, unlocked counters. It
// answers false when each of them would close a loop, and the field's handler then skips the
// refresh.
bool TextObjectsPane::DropCounterSprite(ZTSprite* dragged)
{
    if (!dragged || !gUndoObj || gIsExporting || !acceptsCounterDrop() || dragged == gSpritesSelectedSprite)
        return false;
    return linkCounters(dragged, tr("Link Counter Sprite"), tr("Link Counters Sprite")) > 0;
}

// The caller owns the menu and must keep it alive while it is open. Without a root node it is
// empty; otherwise each top-level child of the root adds its hierarchy.
std::unique_ptr<QMenu> TextObjectsPane::counterLinkMenu()
{
    auto menu = std::make_unique<QMenu>(QStringLiteral("ContextSprites"), this);
    if (!gRootNode)
        return menu;
    const auto choose = [](ZTSprite* sprite) { LinkCounterToSprite(sprite); };
    for (int child = 0; child < gRootNode->numberOfChildren(); ++child)
        SpriteLinkCommands::PutSpriteHierarchyFromItem(*gRootNode->childAtIndex(child), *menu, choose, true);
    return menu;
}

void TextObjectsPane::openLinkMenu()
{
    // exec blocks until the menu closes, and the temporary that owns the menu lives until the end
    // of this statement. The refresh below runs even when nothing was chosen.
    counterLinkMenu()->exec(mLinkButton->mapToGlobal(QPoint(0, mLinkButton->height())));
    if (mRefresh)
        mRefresh();
}

// The dialog starts from white, not from the text's present colour. Cancelling gives an invalid
// colour, which changes nothing.
void TextObjectsPane::chooseColor()
{
    const QColor colour =
        QColorDialog::getColor(Qt::white, this, tr("Text Colour"), QColorDialog::ShowAlphaChannel);
    if (colour.isValid() && gSpritesObj)
        TextStyleCommands(*gSpritesObj).ChangeTextForeColor(colour);
}

void TextObjectsPane::chooseFont()
{
    const auto* text = gSpritesSelectedSprite
                           ? dynamic_cast<const StyledTextObject*>(gSpritesSelectedSprite->gCastOfSprite())
                           : nullptr;
    QFont initial;
    if (text) {
        const std::unique_ptr<QTextDocument> document = text->GetString();
        QTextCursor cursor(document.get());
        // charFormat describes the character before the cursor, so position 1 reads the font of
        // the first character; the dialog then opens with it.
        cursor.setPosition(1);
        initial = cursor.charFormat().font();
    }
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, this, tr("Font"));
    // The function ignores the font it is handed and returns the chosen one, so the family, size
    // and style are replaced together rather than merged.
    if (ok && gSpritesObj)
        TextStyleCommands(*gSpritesObj).changeFont([font](const QFont&) { return font; }, font);
}
