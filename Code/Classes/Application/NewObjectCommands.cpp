/*
 * Creates new timeline items, either through a method per kind or from a menu tag. Most methods
 * build an item dictionary at the current playback time and hand it to the tree, which inserts it
 * relative to the selection; texts edited in a window and imports are passed on to helper objects.
 * NewObject is the tag route: it runs the command and then selects the result and sets the stage
 * tool. Methods called directly skip that last step.
 */
#include "Application/NewObjectCommands.h"

#include "Animation/SpriteTreeViews.h"
#include "Animation/TimelineHooks.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/FrameDrawingGlobals.h"
#include "PathsAndText/ZTGLPath.h"
#include "Platform/Text/RtfReader.h"
#include "Platform/Text/RtfWriter.h"
#include "Stage/StageCommands.h"
#include "TextKinds/TextItemDicts.h"

#include <QFile>
#include <QTextDocument>

NewObjectCommands::NewObjectCommands(ZTSprites& tree, StageCommands* stage)
    : mTree(tree), mStage(stage), mModels(tree), mSoundsAndScripts(tree), mSVGImports(tree),
      mTextEditors(tree, nullptr, [] { return QRectF(0, 0, gViewportWidth, gViewportHeight); })
{
}

// Playback time and default duration are read on each call, so the dictionary should be inserted
// at once: one kept for later would still carry the old start.
Dict NewObjectCommands::itemDictOfKind(int kind) const
{
    return NewObjectDefaults::ItemDictOfKind(kind, gPlayBackTime,
                                             TimelineHooks::current().defaultSpriteDuration());
}

ZTTreeNode* NewObjectCommands::insertNewItemOfKind(int kind)
{
    return mTree.AddNewDataToSelection(itemDictOfKind(kind));
}

Dict NewObjectCommands::MakeGroupDict() const
{
    return itemDictOfKind(kCastKindGroup);
}

ZTTreeNode* NewObjectCommands::NewGroup()
{
    ZTTreeNode* node = mTree.AddNewDataToSelection(MakeGroupDict());
    // Expanding needs the inserted node, so it is skipped when the tree gave none back.
    if (node)
        SpriteTreeViews::current().ExpandItems(*node);
    return node;
}

// Same group as NewGroup, but put at a given place under a given parent, independent of the
// selection.
ZTTreeNode* NewObjectCommands::NewGroupToParentIndex(ZTTreeNode* parent, int index)
{
    ZTTreeNode* node = mTree.AddNewItemWithDictToParentIndex(MakeGroupDict(), parent, index);
    if (node)
        SpriteTreeViews::current().ExpandItems(*node);
    return node;
}

// This and the plain shape, camera and light commands below differ only in the kind they pass; all
// else comes from the defaults of that kind.
ZTTreeNode* NewObjectCommands::NewRectangle()
{
    return insertNewItemOfKind(kCastKindRectangle);
}
ZTTreeNode* NewObjectCommands::NewCube()
{
    return insertNewItemOfKind(kCastKindCube);
}
ZTTreeNode* NewObjectCommands::NewSphere()
{
    return insertNewItemOfKind(kCastKindSphere);
}
ZTTreeNode* NewObjectCommands::NewCylinder()
{
    return insertNewItemOfKind(kCastKindCylinder);
}
// The cake command creates the pie kind; there is no separate kind for it here.
ZTTreeNode* NewObjectCommands::NewCake()
{
    return insertNewItemOfKind(kCastKindPie);
}
ZTTreeNode* NewObjectCommands::NewTube()
{
    return insertNewItemOfKind(kCastKindTube);
}
ZTTreeNode* NewObjectCommands::NewCone()
{
    return insertNewItemOfKind(kCastKindCone);
}
ZTTreeNode* NewObjectCommands::NewTorus()
{
    return insertNewItemOfKind(kCastKindTorus);
}
ZTTreeNode* NewObjectCommands::NewStar()
{
    return insertNewItemOfKind(kCastKindStar);
}
// The disk command creates the circle kind.
ZTTreeNode* NewObjectCommands::NewDisk()
{
    return insertNewItemOfKind(kCastKindCircle);
}
ZTTreeNode* NewObjectCommands::NewCamera()
{
    return insertNewItemOfKind(kCastKindCamera);
}
ZTTreeNode* NewObjectCommands::NewLight()
{
    return insertNewItemOfKind(kCastKindLight);
}

// A new path gets two keys on its travel axis, 0 at its first frame and 100 at start plus
// duration: a path that starts at 30 and lasts 60 has them at frames 30 and 90.
ZTTreeNode* NewObjectCommands::NewPath()
{
    ZTTreeNode* node = insertNewItemOfKind(kCastKindPath);
    ZTSprite* sprite = node ? node->sprite() : nullptr;
    // Without a sprite there is nothing to animate, and the node, which may be null, is returned
    // as it is.
    if (!sprite)
        return node;
    const int start = static_cast<int>(sprite->start());
    sprite->AddKeyFrameToAxisNoRefresh(ZTGLPath::kTravel, start, 0.0f);
    sprite->AddKeyFrameToAxisNoRefresh(ZTGLPath::kTravel, static_cast<int>(start + sprite->duration()),
                                       100.0f);
    // Comes after both keys, since they were added by the variant that does no refresh.
    sprite->MakeParametersCodeForAxis(ZTGLPath::kTravel);
    return node;
}

ZTTreeNode* NewObjectCommands::New2DText()
{
    return mTextEditors.Open2DTextEditorWindowWithCast(nullptr, kCastKind2DText);
}

ZTTreeNode* NewObjectCommands::NewLettering()
{
    // Lettering has no object kind of its own: the editor refuses the song's kind with a beep.
    return mTextEditors.Open2DTextEditorWindowWithCast(nullptr, kCastKindSong);
}

ZTTreeNode* NewObjectCommands::CreateNewTextWithData(const QByteArray& rtf, const QString& plainText,
                                                     const QRectF& rect)
{
    return mTree.AddNewDataToSelection(TextItemDicts::newTextItem(
        rtf, plainText, rect, gPlayBackTime, TimelineHooks::current().defaultSpriteDuration()));
}

// The item stores the text twice, as RTF and as plain text, both taken from the same document so
// that they agree.
ZTTreeNode* NewObjectCommands::New3DTextWithAttributedString(const QTextDocument& text)
{
    return mTree.AddNewDataToSelection(
        TextItemDicts::new3DTextItem(RtfWriter().write(text), text.toPlainText(), gPlayBackTime,
                                     TimelineHooks::current().defaultSpriteDuration()));
}

ZTTreeNode* NewObjectCommands::New2DCounter()
{
    QFile resource(QString::fromLatin1(TextItemDicts::kCounterResource));
    if (!resource.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray rtf = resource.readAll();
    QTextDocument text;
    // The document is filled only to prove that the resource reads as RTF; the item receives the
    // original bytes. A resource that does not open or parse gives nullptr, and nothing is
    // inserted.
    if (!RtfReader().read(rtf, text))
        return nullptr;
    return mTree.AddNewDataToSelection(
        TextItemDicts::newCounterItem(rtf, gPlayBackTime, TimelineHooks::current().defaultSpriteDuration()));
}

// A cancelled panel, a refused file or an unknown tag gives no node, and then selection and tool
// stay as they were.
ZTTreeNode* NewObjectCommands::NewObject(int tag)
{
    ZTTreeNode* node = runCommandOfTag(tag);
    if (node)
        afterCreation(*node, tag);
    return node;
}

// Answers without running anything. Its list must match the cases of runCommandOfTag: a tag added
// only here would be reported as available yet create nothing, and one added only there would work
// but be reported as missing.
bool NewObjectCommands::HasCommandForTag(int tag)
{
    switch (tag) {
    case kTagNew2DText:
    case kTagNewLettering:
    case kTagNew2DCounter:
    case kTagNew3DText:
    case kTagNewRectangle:
    case kTagNewCube:
    case kTagNewSphere:
    case kTagNewCylinder:
    case kTagNewCake:
    case kTagNewTube:
    case kTagNewCone:
    case kTagNewGroup:
    case kTagNewTorus:
    case kTagNewDisk:
    case kTagNewStar:
    case kTagNewCamera:
    case kTagNewLight:
    case kTagNewPath:
    case kTagImportOBJ:
    case kTagImport3DS:
    case SoundAndScriptCommands::kTagImportSound:
    case kTagImportSVGExtrude:
    case kTagImportSVGRevolve:
        return true;
    default:
        // Script presets are recognised by a test instead of by cases, here and in
        // runCommandOfTag, so a new preset needs no change in either switch.
        return SoundAndScriptCommands::isScriptPresetTag(tag);
    }
}

// Maps a tag to its command and returns what that command returns, nullptr included. Callers that
// want the new item selected should go through NewObject.
ZTTreeNode* NewObjectCommands::runCommandOfTag(int tag)
{
    switch (tag) {
    case kTagNew2DText:
        return New2DText();
    case kTagNewLettering:
        return NewLettering();
    case kTagNew2DCounter:
        return New2DCounter();
    case kTagNew3DText:
        return mTextEditors.New3DText(nullptr);
    case kTagNewRectangle:
        return NewRectangle();
    case kTagNewCube:
        return NewCube();
    case kTagNewSphere:
        return NewSphere();
    case kTagNewCylinder:
        return NewCylinder();
    case kTagNewCake:
        return NewCake();
    case kTagNewTube:
        return NewTube();
    case kTagNewCone:
        return NewCone();
    case kTagNewGroup:
        return NewGroup();
    case kTagNewTorus:
        return NewTorus();
    case kTagNewDisk:
        return NewDisk();
    case kTagNewStar:
        return NewStar();
    case kTagNewCamera:
        return NewCamera();
    case kTagNewLight:
        return NewLight();
    case kTagNewPath:
        return NewPath();
    case kTagImportOBJ:
        return mModels.AskImportOBJFile();
    case kTagImport3DS:
        return mModels.AskImport3DSFile();
    case SoundAndScriptCommands::kTagImportSound:
        return mSoundsAndScripts.AskImportAudioFile();
    case kTagImportSVGExtrude:
        return mSVGImports.AskImportSVGExtrudeFile();
    case kTagImportSVGRevolve:
        return mSVGImports.AskImportSVGRevolveFile();
    default:
        // The test also keeps unknown tags away from NewScript; they end in nullptr.
        return SoundAndScriptCommands::isScriptPresetTag(tag) ? mSoundsAndScripts.NewScript(tag) : nullptr;
    }
}

// Selects the new item and readies the stage for it. The views are told of the change only after
// the tree has the new selection.
void NewObjectCommands::afterCreation(ZTTreeNode& node, int tag)
{
    ZTSprite* sprite = node.sprite();
    // The node may have no sprite; the selection call still runs then, with null.
    if (sprite)
        sprite->SetCanDraw(true);
    mTree.SelectSprite(sprite);
    SpriteTreeViews::current().SelectionChanged();
    if (mStage)
        mStage->SetSelector(tag == kTagNewPath ? StageCommands::kPenTool : StageCommands::kArrowTool);
}
