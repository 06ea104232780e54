/*
 * Turns the path pane's choices into edits of the selected path sprites. A command that alters
 * paths passes commandsAllowed, memorizes the affected keys with gUndoObj, makes the change,
 * registers it under a title and closes the event group, in that order. Closing, the profile and
 * the import go through changePaths over the whole multi-selection, while the handle and node
 * commands act only on the path of gSpritesSelectedSprite. An import reads and filters its file
 * before anything is memorized.
 */
#include "Inspector/PathPaneCommands.h"

#include "Animation/OVUndo.h"
#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "PathsAndText/ExtrudeOutlines.h"
#include "PathsAndText/OVImportFromSVG.h"
#include "PathsAndText/ZTGLPath.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/Log.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/StageCommands.h"
#include "Stage/StageKeyTargets.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <vector>

namespace {

QString pathPaneCommandsText(const char* text)
{
    return QCoreApplication::translate("PathPaneCommands", text);
}

// The multi-selection filtered by editablePathOf, in its own order. Callers may dereference
// editablePathOf for each sprite in the result, since a sprite without an editable path is left
// out.
std::vector<ZTSprite*> selectedPathSprites()
{
    std::vector<ZTSprite*> sprites;
    for (ZTSprite* sprite : gMultiSelectedSprites)
        if (PathPaneCommands::editablePathOf(sprite))
            sprites.push_back(sprite);
    return sprites;
}

ZTGLPath* selectedPath()
{
    return PathPaneCommands::editablePathOf(gSpritesSelectedSprite);
}

// Passing this test lets a command use gUndoObj and selectedPath() without checking them again. It
// says nothing about gUndoManager, which is why that one is tested at each use.
bool commandsAllowed()
{
    return !gIsExporting && gUndoObj && selectedPath();
}

// One undo step on chosen keys of the paths' objects; nothing is recorded when nothing changed.
template <typename Change> int changePaths(const QStringList& keys, const QString& name, Change change)
{
    // The list is taken once, so the sprites memorized are exactly the ones changed below.
    const std::vector<ZTSprite*> sprites = selectedPathSprites();
    // The old values must be taken before the first change, or undo would restore the new ones.
    gUndoObj->MemorizeValuesForUndoWithCastsKeys(sprites, keys);
    int changed = 0;
    // The callback answers whether it altered its path. With three paths of which one already has
    // the wanted state, changed ends at 2.
    for (ZTSprite* sprite : sprites)
        if (change(*PathPaneCommands::editablePathOf(sprite)))
            ++changed;
    // Registering also happens when nothing changed, to pair with the memorizing above; the empty
    // name then stands for "no step".
    gUndoObj->RegisterUndoCastsWithActionNameKeys(changed > 0 ? name : QString(), keys);
    if (gUndoManager)
        gUndoManager->closeEventGroup();
    return changed;
}

void backToArrow()
{
    StageKeyTargets::current().SetSelector(StageCommands::kArrowTool);
}

// The step number goes only to the log and tells which of the three checks in ImportSVGPath gave
// up; the user sees the reason.
void refuseImport(const QString& file, const QString& reason, int step)
{
    Log::write(QStringLiteral("Import SVG path Failed! (%1)").arg(step));
    AlertService::instance().beep();
    AlertService::instance().runAlert(
        pathPaneCommandsText("The SVG file \u201c%1\u201d cannot be imported.").arg(QFileInfo(file).fileName()), reason,
        {pathPaneCommandsText("OK")});
}

} // namespace

ZTGLPath* PathPaneCommands::editablePathOf(ZTSprite* sprite)
{
    // The kind is tested before the cast object is fetched, and the dynamic_cast still answers
    // null if that object is of another class. Callers can pass a null sprite.
    if (!sprite || sprite->GetLocked() || sprite->mSpriteKind() != kCastKindPath)
        return nullptr;
    return dynamic_cast<ZTGLPath*>(sprite->gCastOfSprite());
}

void PathPaneCommands::ChooseZeroOutControlPointPath(int which, bool option)
{
    if (!commandsAllowed() || !selectedPath()->HasSelectedNode())
        return;
    // With Option the value of which is ignored: (2, false) handles only 2, while (2, true)
    // handles 1 and then 2.
    const std::vector<int> handles = option ? std::vector<int>{1, 2} : std::vector<int>{which};
    const QStringList keys{QStringLiteral("mPathsArray")};
    ZTSprite* sprite = gSpritesSelectedSprite;
    // Only the sprite whose node is selected is memorized, not the multi-selection, so changePaths
    // does not fit here.
    gUndoObj->MemorizeValuesForUndoWithCastsKeys({sprite}, keys);
    const ValueArray before = selectedPath()->GetPathsArray();
    for (int handle : handles)
        selectedPath()->ZeroOutControlPointPath(handle);
    // Comparing the arrays by value finds the case where the handle already lay on its node; no
    // step is named then.
    const bool changed = Value(selectedPath()->GetPathsArray()) != Value(before);
    gUndoObj->RegisterUndoCastsWithActionNameKeys(changed ? pathPaneCommandsText("Put Handle on Node") : QString(), keys);
    if (gUndoManager)
        gUndoManager->closeEventGroup();
}

void PathPaneCommands::ChooseSelectNextPrevNode(int step)
{
    // Only the node selection moves, so there is no undo step and gUndoObj is not required. Any
    // negative step counts as -1, and 0 counts as +1.
    if (!gIsExporting && selectedPath())
        selectedPath()->SelectNextPrevNode(step < 0 ? -1 : 1);
}

void PathPaneCommands::ChooseClose3DPath(bool close)
{
    if (!commandsAllowed())
        return;
    // Counts the editable paths, not those that will change: closing two paths of which one is
    // closed already is still titled "Close Paths".
    const int paths = int(selectedPathSprites().size());
    const QString name =
        QStringLiteral("%1 %2").arg(close ? pathPaneCommandsText("Close") : pathPaneCommandsText("Open"), paths == 1 ? pathPaneCommandsText("Path") : pathPaneCommandsText("Paths"));
    // The node array is memorized together with the closed flag, so undo brings both back.
    const int changed = changePaths({QStringLiteral("mPathClosed"), QStringLiteral("mPathsArray")}, name,
                                    [close](ZTGLPath& path) {
                                        if (path.mPathClosed() == close)
                                            return false;
                                        path.ClosePath(close);
                                        return true;
                                    });
    if (changed > 0)
        backToArrow();
}

bool PathPaneCommands::ChoosePathProfile(int kind)
{
    if (!commandsAllowed())
        return false;
    // Has to be read before changePaths sets the new profile. Only the selected path decides, even
    // when other paths are changed too.
    const bool firstProfile = kind != ZTGLPath::kProfileNone && selectedPath()->GetPathProfile() == 0;
    const QString title = kind == ZTGLPath::kProfileNone    ? pathPaneCommandsText("None")
                          : kind == ZTGLPath::kProfileStrip ? pathPaneCommandsText("Strip")
                                                            : pathPaneCommandsText("Pipe");
    const QString name = pathPaneCommandsText("Set Path Profile %1").arg(title);
    const int changed = changePaths({QStringLiteral("mPathProfileKind")}, name, [kind](ZTGLPath& path) {
        if (path.GetPathProfile() == kind)
            return false;
        path.SetPathProfile(kind);
        return true;
    });
    if (changed == 0)
        return false;
    if (firstProfile) {
        // A profile 0 wide draws nothing: the first one comes with a width the user sees.
        std::vector<ZTSprite*> thin;
        // Runs after the profile is set and picks only widths of exactly 0: of two paths 0 and 40
        // wide, the first becomes 100 and the second keeps 40.
        for (ZTSprite* sprite : selectedPathSprites())
            if (sprite->GetTimeParameter(ZTGLPath::kStripWidth) == 0.0f)
                thin.push_back(sprite);
        if (!thin.empty()) {
            // The width is a time parameter of the sprite rather than a key of its path object, so
            // it needs the sprite form of the undo calls.
            gUndoObj->MemorizeValuesForUndoWithSprites(thin);
            for (ZTSprite* sprite : thin)
                sprite->SetTimeParameterTo(ZTGLPath::kStripWidth, 100.0f);
            gUndoObj->RegisterUndoSpritesWithActionName(name);
            if (gUndoManager)
                gUndoManager->closeEventGroup();
        }
    }
    backToArrow();
    return true;
}

bool PathPaneCommands::ChooseImportSVGPath()
{
    if (!commandsAllowed())
        return false;
    const QString file =
        AlertService::instance().runOpenPanel(pathPaneCommandsText("Import SVG path"), {"svg", "SVG"}, QString());
    // An empty file name ends the command quietly, without the alert a bad file gets.
    return !file.isEmpty() && ImportSVGPath(file);
}

bool PathPaneCommands::ImportSVGPath(const QString& file)
{
    // Checked again for callers that come here directly with a file, and because the selection may
    // differ after the open panel has run.
    if (!commandsAllowed())
        return false;
    OVImportFromSVG reader;
    reader.setReverseCoords(true);
    QString error;
    const std::optional<std::vector<SVGPathDict>> read = reader.parseSVGFile(file, &error);
    // Two failures share step 1: no result at all, explained by the reader's error text, and a
    // result without outlines, which gets a text of its own.
    if (!read || read->empty()) {
        refuseImport(file, read ? pathPaneCommandsText("The file holds no outline that can be drawn.") : error, 1);
        return false;
    }
    const std::vector<SVGPathDict> outlines = ExtrudeOutlines::eliminateDuplicatedPaths(*read);
    if (outlines.empty()) {
        refuseImport(file, pathPaneCommandsText("The file holds no outline that can be drawn."), 2);
        return false;
    }
    const QString name = pathPaneCommandsText("Import Path %1").arg(QFileInfo(file).completeBaseName());
    // Every selected path receives the same outlines. ImportPaths answers per path whether it took
    // them, and the import counts as done if at least one did.
    const int changed = changePaths({QStringLiteral("mPathsArray")}, name,
                                    [&outlines](ZTGLPath& path) { return path.ImportPaths(outlines); });
    if (changed == 0) {
        refuseImport(file, pathPaneCommandsText("No outline of the file has two points or more."), 3);
        return false;
    }
    backToArrow();
    return true;
}
