/*
 * Decides for each item of the sprite menu, known by its tag, whether it is handled, enabled and
 * how it is titled, and carries it out. handlesTag(), validateCommand() and performCommand() each
 * sort the tags on their own, so a new item has to be added to all three. They work on shared
 * globals: the selected sprite, the multiple selection, the playback frame and the export flag.
 * Most edits are handed to SpriteCommands; dialogs, links, playback and file import are handled
 * here. Key-frame items are not listed singly but recognised by tag ranges, where the distance
 * from the first tag says what the item acts on.
 */
#include "Application/SpriteMenuCommands.h"

#include "Animation/InspectorHooks.h"
#include "Animation/KeyFrameEditor.h"
#include "Animation/PlaybackClock.h"
#include "Animation/SpriteItemCommands.h"
#include "Animation/SpritePaste.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Application/MenuItemTag.h"
#include "Application/ModelSurfaceCommands.h"
#include "Application/MultipleDuplicateDialog.h"
#include "Application/NewObjectCommands.h"
#include "Application/PasteSpriteValuesDialog.h"
#include "Inspector/MediaOptionsDialog.h"
#include "Inspector/SpriteLinkCommands.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/ZTGLObject.h"
#include "Platform/System/AlertService.h"
#include "Timeline/SpriteArchive.h"
#include "Timeline/ZTBeziers.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

using namespace MenuItemTag;

namespace {

QString spriteMenuCommandsText(const char* text)
{
    return QCoreApplication::translate("SpriteMenuCommands", text);
}

// Both ends belong to the range.
bool spriteTagInRange(int tag, int first, int last)
{
    return tag >= first && tag <= last;
}

// Covers the three submenus whose items name groups of axes. The items for single parameters have
// ranges of their own, found by firstParameterItemOf().
bool isKeyFrameItem(int tag)
{
    return spriteTagInRange(tag, kFirstKeyFrameItem, kLastKeyFrameItem) ||
           spriteTagInRange(tag, kFirstPreviousKeyItem, kLastPreviousKeyItem) ||
           spriteTagInRange(tag, kFirstNextKeyItem, kLastNextKeyItem);
}

// The first tag of the submenu of axes items holding `tag`.
int firstAxesItemOf(int tag)
{
    // A tag outside the previous-key and next-key ranges is taken for one of the plain submenu, so
    // callers check isKeyFrameItem() first.
    return spriteTagInRange(tag, kFirstPreviousKeyItem, kLastPreviousKeyItem) ? kFirstPreviousKeyItem
           : spriteTagInRange(tag, kFirstNextKeyItem, kLastNextKeyItem)       ? kFirstNextKeyItem
                                                                     : kFirstKeyFrameItem;
}

// The first tag of the parameter items holding `tag`, or 0.
int firstParameterItemOf(int tag)
{
    // The three lists are equally long, one tag for each parameter. The tag that is 4 past the
    // first tag of its list therefore stands for parameter 4, and the answer 0 can be used as "not
    // a parameter item".
    for (int first :
         {kFirstKeyFrameParameterItem, kFirstPreviousKeyParameterItem, kFirstNextKeyParameterItem})
        if (spriteTagInRange(tag, first, first + kKeyFrameParameterItems - 1))
            return first;
    return 0;
}

// How an item takes the new key's value, by the first tag of its submenu.
int valueOfKeyFrameItems(int firstTag)
{
    // Takes the first tag of either kind of list, axes groups or single parameters, so both kinds
    // share one rule.
    if (firstTag == kFirstPreviousKeyItem || firstTag == kFirstPreviousKeyParameterItem)
        return KeyFrameEditor::kPreviousKeyValue;
    if (firstTag == kFirstNextKeyItem || firstTag == kFirstNextKeyParameterItem)
        return KeyFrameEditor::kNextKeyValue;
    return KeyFrameEditor::kKeepCurrentValue;
}

// The last parameter index of each group of the parameter table.
constexpr int kLastParameterOfGroup[] = {2,  5,  8,  11, 14, 16, 19, 22, 24, 27, 30, 33, 37,
                                         41, 45, 50, 53, 56, 57, 60, 63, 64, 67, 68, 69};

bool currentFrameInSelectedSprite()
{
    // Both ends count: a sprite that starts at frame 100 and lasts 50 frames holds the frames 100
    // to 150.
    const ZTSprite* sprite = gSpritesSelectedSprite;
    return sprite && sprite->startFrame() <= gPlayBackTime &&
           gPlayBackTime <= sprite->startFrame() + sprite->durationFrames();
}

MenuItemValidation spriteItemEnabledWhen(bool enabled)
{
    // The title keeps its default; callers that need another one set it on the result.
    MenuItemValidation item;
    item.enabled = enabled;
    return item;
}

// The axes whose key frames an item of the key-frame submenus sets: all of them, position with rotation and
// size, the kind's pair of axes groups, then one group of three axes each.
enum KeyFrameItem
{
    // These are distances from the first tag of a submenu, so their order must match the order of
    // the tags. All three submenus are laid out alike.
    kAllAxes,
    kPositionRotationSize,
    kPairOfKind,
    kFirstAxesGroup
};

// The first axis of each group of three, in the order of the items from kFirstAxesGroup: position,
// rotation, size, rotation centre, anchor, camera eye, camera target, light source, light target.
constexpr int kFirstAxisOfGroup[] = {0, 3, 6, 9, 12, 17, 20, 25, 28};

// One axis stands for its whole group when the flags are tested.
constexpr int kPositionAxis = 0;
constexpr int kRotationAxis = 3;
constexpr int kSizeAxis = 6;
constexpr int kCameraEyeAxis = 17;
constexpr int kCameraTargetAxis = 22;
constexpr int kLightSourceAxis = 25;
constexpr int kLightTargetAxis = 30;

// An item is offered when the selected sprite animates the axes it names; the items taking the value of the
// previous or the next key only while the sprite has key frames to take it from.
MenuItemValidation validateKeyFrameItem(int tag, ZTSprite* sprite)
{
    const int first = firstAxesItemOf(tag);
    // Without a sprite the kind is -1, which matches neither camera nor light, so the pair item
    // gets the title for positions and rotations.
    const int kind = sprite ? sprite->mSpriteKind() : -1;
    MenuItemValidation item;
    item.enabled = false;
    // The title is set before the early return below, so that a disabled item still reads right
    // for the selected kind.
    if (tag - first == kPairOfKind)
        item.title = kind == kCastKindCamera  ? spriteMenuCommandsText("All Eyes and Targets")
                     : kind == kCastKindLight ? spriteMenuCommandsText("All Sources and Targets")
                                              : spriteMenuCommandsText("All Positions and Rotations");
    // The plain submenu needs only a sprite. The other two also need at least one key-frame
    // marker, as there would be no value to take.
    if (!sprite || (first != kFirstKeyFrameItem && sprite->CollectKeyFrameMarkerLocations().empty()))
        return item;
    const CastParameterFlags& flags = sprite->GetParametersFlags();
    const auto animates = [&flags](std::initializer_list<int> axes) {
        // One axis with a zero flag is enough to disable an item that names several.
        return std::all_of(axes.begin(), axes.end(), [&flags](int axis) { return flags[size_t(axis)] != 0; });
    };
    switch (tag - first) {
    case kAllAxes:
        item.enabled = true;
        break;
    case kPositionRotationSize:
        item.enabled = animates({kPositionAxis, kRotationAxis, kSizeAxis});
        break;
    case kPairOfKind:
        item.enabled = kind == kCastKindCamera  ? animates({kCameraEyeAxis, kCameraTargetAxis})
                       : kind == kCastKindLight ? animates({kLightSourceAxis, kLightTargetAxis})
                                                : animates({kPositionAxis, kRotationAxis});
        break;
    default:
        // The distance 5 gives group 2, whose first axis is 6, the size. An item past the end of
        // the table stays disabled instead of reading beyond it.
        if (const size_t group = size_t(tag - first - kFirstAxesGroup); group < std::size(kFirstAxisOfGroup))
            item.enabled = animates({kFirstAxisOfGroup[group]});
        break;
    }
    return item;
}

} // namespace

// The folder is asked for through a function at the moment of an import, so it is that of the
// document open then. The function may be empty; the import then gets an empty folder.
SpriteMenuCommands::SpriteMenuCommands(ZTSprites& tree, std::function<QString()> documentFolder,
                                       QWidget* dialogParent)
    : mTree(tree), mCommands(tree), mDocumentFolder(std::move(documentFolder)), mDialogParent(dialogParent)
{
}

SpriteMenuCommands::KeyFrameAtCurrentFrame
SpriteMenuCommands::KeyFrameAtCurrentFrameOf(Qt::KeyboardModifiers held)
{
    // Alt decides first: Control without Alt still sets a key frame, Alt alone deletes, and Alt
    // with Control deletes all.
    if (!held.testFlag(Qt::AltModifier))
        return KeyFrameAtCurrentFrame::Set;
    return held.testFlag(Qt::ControlModifier) ? KeyFrameAtCurrentFrame::DeleteAll
                                              : KeyFrameAtCurrentFrame::Delete;
}

bool SpriteMenuCommands::handlesTag(int tag)
{
    switch (tag) {
    case kImportSpriteFile:
    case kGroupSprites:
    case kUngroupSprites:
    case kDuplicateSprite:
    case kLockSprite:
    case kUnlockSprite:
    case kCopySpriteValues:
    case kPasteSpriteValues:
    case kEditSprite:
    case kDuplicateSpriteMultiple:
    case kCopyFrameValues:
    case kPasteFrameValues:
    case kSurfacesToSprite:
    case kInvertAnimation:
    case kInvertAnimationWithinSprite:
    case kKeyFrameAtCurrentFrame:
    case kSelectAllBrothers:
    case kGoToSpriteStart:
    case kGoToSpriteEnd:
    case kLinkPosition:
    case kUnlinkPosition:
        return true;
    default:
        // The key-frame items are recognised by range, so the list above stays short.
        return isKeyFrameItem(tag) || firstParameterItemOf(tag) != 0;
    }
}

std::vector<int> SpriteMenuCommands::KeyFrameParameterItems()
{
    std::vector<int> items;
    // An empty list is the answer without a selection and during an export, so the flags are read
    // only from a sprite that exists.
    if (!gSpritesSelectedSprite || gIsExporting)
        return items;
    const CastParameterFlags& flags = gSpritesSelectedSprite->GetParametersFlags();
    // As long as this holds kSeparator, no parameter has been listed yet.
    int previous = kSeparator;
    for (int parameter = 0; parameter < kKeyFrameParameterItems; ++parameter) {
        if (!flags[size_t(parameter)])
            continue;
        // The separator is added only when another parameter follows, so the list neither begins
        // nor ends with one. It is due when the parameter listed last closes its group: 0, 1, 2
        // and 6 come out as 0, 1, 2, separator, 6.
        if (previous != kSeparator &&
            std::find(std::begin(kLastParameterOfGroup), std::end(kLastParameterOfGroup), previous) !=
                std::end(kLastParameterOfGroup))
            items.push_back(kSeparator);
        items.push_back(parameter);
        previous = parameter;
    }
    return items;
}

MenuItemValidation SpriteMenuCommands::validateCommand(int tag) const
{
    // Everything is disabled during an export and while the tree has no root.
    const bool running = !gIsExporting && mTree.rootNode();
    // The cases below test this first and only then use the selected sprite; the order of each &&
    // keeps a null pointer from being followed.
    const bool selection = running && gSpritesSelectedSprite;
    switch (tag) {
    case kImportSpriteFile:
        return spriteItemEnabledWhen(running);
    case kSelectAllBrothers:
        return spriteItemEnabledWhen(selection && SpriteCommands::canSelectAllBrothers());
    case kLockSprite:
        // Of the lock and unlock items, just one is enabled for a selected sprite, according to
        // its present state.
        return spriteItemEnabledWhen(selection && !gSpritesSelectedSprite->GetLocked());
    case kUnlockSprite:
        return spriteItemEnabledWhen(selection && gSpritesSelectedSprite->GetLocked());
    case kLinkPosition:
        // Axis 0 is the position, the same axis the key-frame items test.
        return spriteItemEnabledWhen(selection && gSpritesSelectedSprite->isAxisUsed(0));
    case kUnlinkPosition:
        return spriteItemEnabledWhen(selection && SpriteLinkCommands::linkedSprite(SpriteLinkCommands::kPosition,
                                                                         gSpritesSelectedSprite));
    case kPasteSpriteValues:
        return spriteItemEnabledWhen(selection && SpriteCommands::canPasteSpriteValues());
    case kCopyFrameValues:
        return spriteItemEnabledWhen(selection && currentFrameInSelectedSprite());
    case kPasteFrameValues:
        // Needs what copying needs and also values on the frame clipboard.
        return spriteItemEnabledWhen(selection && currentFrameInSelectedSprite() && !gFrameValuesClipboard.empty());
    case kSurfacesToSprite:
        return spriteItemEnabledWhen(selection && ModelSurfaceCommands::selectedModel() &&
                           !InspectorHooks::current().selectedSurfaceRows().empty());
    case kEditSprite: {
        MenuItemValidation item = spriteItemEnabledWhen(selection);
        // The title is worked out without a selection too, and is then the general one.
        item.title = EditItemTitle(selection ? gSpritesSelectedSprite : nullptr);
        return item;
    }
    case kKeyFrameAtCurrentFrame: {
        MenuItemValidation item = spriteItemEnabledWhen(selection);
        // The title follows the modifier keys held while the menu is validated. performCommand()
        // reads the keys again, so the action follows those held when the item is chosen.
        switch (KeyFrameAtCurrentFrameOf(QGuiApplication::queryKeyboardModifiers())) {
        case KeyFrameAtCurrentFrame::Set:
            item.title = spriteMenuCommandsText("Set Key Frame");
            break;
        case KeyFrameAtCurrentFrame::Delete:
            item.title = spriteMenuCommandsText("Delete Key Frame");
            break;
        case KeyFrameAtCurrentFrame::DeleteAll:
            item.title = spriteMenuCommandsText("Delete All Key Frames");
            break;
        }
        return item;
    }
    default:
        // A null sprite is allowed here and gives a disabled item that still has its title.
        if (isKeyFrameItem(tag))
            return validateKeyFrameItem(tag, selection ? gSpritesSelectedSprite : nullptr);
        // The distance from the first tag is the index into the flags. For the previous-key and
        // next-key lists the sprite must have key frames as well.
        if (const int first = firstParameterItemOf(tag))
            return spriteItemEnabledWhen(selection &&
                               gSpritesSelectedSprite->GetParametersFlags()[size_t(tag - first)] != 0 &&
                               (first == kFirstKeyFrameParameterItem ||
                                !gSpritesSelectedSprite->CollectKeyFrameMarkerLocations().empty()));
        // The items left over, such as duplicating, grouping or going to the start, need no more
        // than a selection.
        return spriteItemEnabledWhen(selection);
    }
}

void SpriteMenuCommands::performCommand(int tag)
{
    // Checked here again, so a command that arrives without validation cannot change the scene
    // during an export.
    if (gIsExporting)
        return;
    // Must come before the switch, whose default branch would otherwise treat these tags as an
    // inversion within the sprite.
    if (isKeyFrameItem(tag) || firstParameterItemOf(tag) != 0) {
        performKeyFrameItem(tag);
        return;
    }
    switch (tag) {
    case kImportSpriteFile: {
        const QString path = AlertService::instance().runOpenPanel(spriteMenuCommandsText("Import Sprite"),
                                                                   {SpriteArchive::kExtension}, QString());
        // An empty path means that the panel was cancelled.
        if (!path.isEmpty())
            ImportSpriteFile(mTree, path, mDocumentFolder ? mDocumentFolder() : QString());
        break;
    }
    case kGroupSprites:
        // The temporary object serves only to make the dictionary of the new group; the grouping
        // itself is done by the shared commands.
        mCommands.ChooseGroupSprites(NewObjectCommands(mTree, nullptr).MakeGroupDict());
        break;
    case kUngroupSprites:
        mCommands.ChooseUngroupSprites();
        break;
    case kSelectAllBrothers:
        mCommands.ChooseSelectAllBrothers();
        break;
    case kDuplicateSprite:
        mCommands.DuplicateSprite();
        break;
    case kLockSprite:
    case kUnlockSprite:
        // Both tags run the same toggle. The right direction comes from validation, which offers
        // only the item that fits the present state.
        if (gSpritesSelectedSprite)
            SpriteItemCommands::ToggleSpriteLock(gSpritesSelectedSprite->mItem());
        break;
    case kCopySpriteValues:
        mCommands.ChooseCopySpriteValues();
        break;
    case kGoToSpriteStart:
    case kGoToSpriteEnd:
        goToSelectedSprite(tag == kGoToSpriteEnd);
        break;
    case kLinkPosition:
    case kUnlinkPosition:
        linkPosition(tag == kLinkPosition);
        break;
    case kPasteSpriteValues:
        pasteSpriteValues();
        break;
    case kEditSprite:
        editSprite();
        break;
    case kKeyFrameAtCurrentFrame:
        keyFrameAtCurrentFrame(KeyFrameAtCurrentFrameOf(QGuiApplication::queryKeyboardModifiers()));
        break;
    case kDuplicateSpriteMultiple:
        duplicateMultiple();
        break;
    case kCopyFrameValues:
        mCommands.ChooseCopyFrameValues();
        break;
    case kPasteFrameValues:
        mCommands.ChoosePasteFrameValues();
        break;
    case kSurfacesToSprite:
        ChooseSurfaceToSprite();
        break;
    case kInvertAnimation:
        mCommands.ChooseInvertAnimation(tag, spriteMenuCommandsText("Invert Animation"));
        break;
    default: // kInvertAnimationWithinSprite
        mCommands.ChooseInvertAnimation(KeyFrameEditor::kMirrorWithinSpan,
                                        spriteMenuCommandsText("Invert Animation Within the Sprite"));
        break;
    }
}

void SpriteMenuCommands::performKeyFrameItem(int tag)
{
    // The single-parameter items are tried first; 0 means that the tag belongs to a submenu of
    // axes groups.
    if (const int first = firstParameterItemOf(tag)) {
        // ChooseKeyFrameMenu() gets a bare parameter index here, but a tag of the plain submenu
        // further down. The second argument says where the value comes from.
        mCommands.ChooseKeyFrameMenu(tag - first, valueOfKeyFrameItems(first));
        return;
    }
    const int first = firstAxesItemOf(tag);
    // The tag is moved to the same place in the plain submenu. The third item of the next-key
    // submenu, at distance 2, becomes kFirstKeyFrameItem + 2 with kNextKeyValue, so the receiver
    // has one set of tags to know.
    mCommands.ChooseKeyFrameMenu(tag - first + kFirstKeyFrameItem, valueOfKeyFrameItems(first));
}

void SpriteMenuCommands::keyFrameAtCurrentFrame(KeyFrameAtCurrentFrame action)
{
    if (!gSpritesSelectedSprite)
        return;
    // Goes through a copy of the selection, so the loop holds even if an edit changes the global
    // list. Each selected sprite gets its own editor.
    for (ZTSprite* sprite : std::vector<ZTSprite*>(gMultiSelectedSprites)) {
        KeyFrameEditor editor(*sprite);
        switch (action) {
        case KeyFrameAtCurrentFrame::Set:
            editor.AddKeyFrames(KeyFrameEditor::kAllAxes);
            break;
        case KeyFrameAtCurrentFrame::Delete:
            editor.RemoveKeyFrames(KeyFrameEditor::kAllAxes);
            break;
        case KeyFrameAtCurrentFrame::DeleteAll:
            editor.RemoveAllKeyFramesFromAllAxes();
            break;
        }
    }
}

void SpriteMenuCommands::duplicateMultiple()
{
    if (!gSpritesSelectedSprite)
        return;
    // A cancelled dialog gives no values, and nothing is duplicated.
    if (const std::optional<SpriteCommands::MultipleDuplicate> values =
            MultipleDuplicateDialog::run(gSpritesSelectedSprite->GetParametersActive(), mDialogParent))
        mCommands.DuplicateSpriteMultiple(*values);
}

void SpriteMenuCommands::pasteSpriteValues()
{
    // The clipboard is tested again, since the dialog below is built from the parameters that were
    // copied.
    if (!gSpritesSelectedSprite || !SpriteCommands::canPasteSpriteValues())
        return;
    if (const std::optional<PasteSpriteValuesDialog::Choice> choice =
            PasteSpriteValuesDialog::run(SpriteCommands::copiedAnimatedParameters(), mDialogParent))
        mCommands.ChoosePasteSpriteValues(choice->parameters, choice->changeStart, choice->changeDuration,
                                          choice->changeResample);
}

QString SpriteMenuCommands::EditItemTitle(const ZTSprite* selected)
{
    if (!selected)
        return spriteMenuCommandsText("Edit Sprite");
    const ZTGLObject* object = selected->gCastOfSprite();
    // A face index of 0 is valid, so only negative values mean that no movie face is selected.
    // This comes before the kind, in the same order as editSprite(), so that the title names the
    // editor that will open.
    if (object && object->MovieFaceSelected() >= 0)
        return spriteMenuCommandsText("Edit Movie Texture");
    switch (selected->mSpriteKind()) {
    case kCastKind2DText:
        return spriteMenuCommandsText("Edit 2D Text");
    case kCastKindCounter:
        return spriteMenuCommandsText("Edit 2D Counter");
    case kCastKind3DText:
        return spriteMenuCommandsText("Edit 3D Text");
    case kCastKindSong:
        return spriteMenuCommandsText("Edit Song");
    default:
        // Kinds without a title of their own show the sprite's name.
        return spriteMenuCommandsText("Edit Sprite %1").arg(selected->name());
    }
}

// The sprite's curves are what every kind has to edit; the kinds with editors of their own open them from
// the inspector.
void SpriteMenuCommands::editSprite()
{
    if (!gSpritesSelectedSprite || gIsExporting)
        return;
    // A face whose movie is selected edits how that movie plays.
    const ZTGLObject* object = gSpritesSelectedSprite->gCastOfSprite();
    // Without an object the index is -1, and the other editors get their turn.
    if (const int movieFace = object ? object->MovieFaceSelected() : -1; movieFace >= 0) {
        MediaOptionsDialog dialog(mDialogParent);
        dialog.MediaOptionsOpenWindowFromInspector(movieFace);
        return;
    }
    // The text editor hook may be unset. When it answers true the edit is finished; when it
    // answers false the sprite goes on to the song dialog or the curves.
    if (mOpenTextEditor && mOpenTextEditor(gSpritesSelectedSprite))
        return;
    if (gSpritesSelectedSprite->mSpriteKind() == kCastKindSong) {
        MediaOptionsDialog dialog(mDialogParent);
        dialog.MediaOptionsOpenWindow();
        return;
    }
    // What remains is edited in the curve window, if there is one.
    if (gBeziersObj)
        gBeziersObj->OpenBezierWindow();
}

void SpriteMenuCommands::goToSelectedSprite(bool end)
{
    if (!gSpritesSelectedSprite || !gPlaybackClock)
        return;
    const ZTSprite& sprite = *gSpritesSelectedSprite;
    // The end is the sum of start and duration, and the cast cuts off any fraction. It is the
    // frame that currentFrameInSelectedSprite() also counts as inside when both are whole numbers.
    gPlaybackClock->GoToFrame(end ? static_cast<long long>(sprite.start() + sprite.duration())
                                  : sprite.startFrame());
}

void SpriteMenuCommands::linkPosition(bool link)
{
    if (!gSpritesSelectedSprite)
        return;
    // The callback passes a change of links on to the inspector's hooks, so that the inspector can
    // follow what is done from the menu.
    const SpriteLinkCommands links([] { InspectorHooks::current().SpriteLinksChanged(); });
    if (!link) {
        links.Unlink(SpriteLinkCommands::kPosition);
        return;
    }
    // The same menu of the sprite tree as the inspector's link button, where the pointer is.
    if (const std::unique_ptr<QMenu> menu = links.linkMenu(SpriteLinkCommands::kPosition, mDialogParent))
        menu->exec(QCursor::pos());
}

bool SpriteMenuCommands::ImportSpriteFile(ZTSprites& tree, const QString& path, const QString& documentFolder)
{
    // This can be called without going through performCommand(), so it tests for an export itself.
    if (gIsExporting)
        return false;
    // The paste is done before any alert is shown. A refusal gives the reason why the file was
    // turned down; problems list media that are missing.
    const SpritePaste::Result result = SpritePaste::PasteSpriteFile(tree, path, documentFolder);
    // The sprite file of a library package is one the user never sees: the package is what was dropped.
    const QFileInfo file(path);
    // The folder that holds the file, looked at as if it were a file itself, to get its name and
    // suffix.
    const QFileInfo holder(file.path());
    // For "Tree.ovxslo/sprite.ovxobj" the alerts name "Tree.ovxslo". The inner name must match
    // exactly, the package suffix in any letter case.
    const bool inPackage = file.fileName() == "sprite.ovxobj" && holder.suffix().toLower() == "ovxslo";
    const QString name = inPackage ? holder.fileName() : file.fileName();
    if (!result.refusal.isEmpty())
        AlertService::instance().runAlert(spriteMenuCommandsText("Cannot import the sprite file “%1”:").arg(name),
                                          result.refusal, {"OK"});
    else if (!result.problems.isEmpty())
        AlertService::instance().runAlert(
            spriteMenuCommandsText("Some media of the sprite file “%1” are missing:").arg(name),
            result.problems.join('\n'), {"OK"});
    // True as soon as one node was added, even when an alert told of missing media.
    return !result.nodes.empty();
}

void SpriteMenuCommands::ChooseSurfaceToSprite()
{
    // The selected rows belong to the inspector and not to the scene, so they are fetched through
    // its hooks and turned into archived indexes before the item is made.
    const std::vector<int> rows = InspectorHooks::current().selectedSurfaceRows();
    // Without a selected model or a selected row there is nothing to make a sprite from.
    if (!ModelSurfaceCommands::selectedModel() || rows.empty())
        return;
    ModelSurfaceCommands(mTree).Create3DSItemWithSurfacesDragged(
        ModelSurfaceCommands::ArchivedIndexes(QList<int>(rows.begin(), rows.end())));
}
