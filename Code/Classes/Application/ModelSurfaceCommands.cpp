/*
 * Moves surfaces between the selected model, the clipboard and new model items. Each command first
 * checks the selection and the export state or the incoming data, and returns without effect if
 * they do not fit. Changes to an existing model are bracketed by SurfaceUndo, which has to be
 * created before the first change. The selection is a global that inserting a new item changes, so
 * code that inserts must keep its own pointer to the source.
 */
#include "Application/ModelSurfaceCommands.h"

#include "Animation/InspectorHooks.h"
#include "Animation/OVUndo.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Application/ExtrusionSurfaceCopy.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "ObjectKinds/ZTGL3DS.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "PathsAndText/ZTGLPathExtrude.h"
#include "Platform/PropertyList/Archive.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QStringList kSurfaceUndoKeys = {"mSurfacesArray"};

// Brackets a change of the selected model's surfaces as one undo step; a change that did not happen
// leaves no step.
class SurfaceUndo
{
public:
    // Records the surfaces as they are now, so the object must be created before the model is
    // touched. Without an undo object or a sprite the bracket does nothing.
    explicit SurfaceUndo(ZTSprite* sprite) : mSprite(sprite)
    {
        if (gUndoObj && mSprite)
            gUndoObj->MemorizeValuesForUndoWithCastsKeys({mSprite}, kSurfaceUndoKeys);
    }
    // Runs on every way out of the enclosing block, so a recording that was begun is always
    // closed. An empty action name stands for "nothing changed".
    ~SurfaceUndo()
    {
        if (gUndoObj && mSprite)
            gUndoObj->RegisterUndoCastsWithActionNameKeys(mChanged ? mName : QString(), kSurfaceUndoKeys);
    }
    SurfaceUndo(const SurfaceUndo&) = delete;
    SurfaceUndo& operator=(const SurfaceUndo&) = delete;
    void changed(const char* actionName)
    {
        mChanged = true;
        mName = QCoreApplication::translate("ModelSurfaceCommands", actionName);
    }

private:
    ZTSprite* mSprite;
    bool mChanged = false;
    QString mName;
};

// The kind is tested before the cast; a sprite without a matching object also gives nullptr, since
// dynamic_cast passes null through.
ZTGLPathExtrude* selectedExtrusion()
{
    if (!gSpritesSelectedSprite || gSpritesSelectedSprite->mSpriteKind() != kCastKindPathExtrusion)
        return nullptr;
    return dynamic_cast<ZTGLPathExtrude*>(gSpritesSelectedSprite->castObject());
}

std::optional<Value> unarchived(const QByteArray& data)
{
    // The size is tested before any unarchiving, so an oversized block is never parsed. The error
    // text is dropped: callers only learn that there is no value.
    if (data.isEmpty() || data.size() > ModelSurfaceCommands::kMaxClipboardBytes)
        return std::nullopt;
    QString error;
    return Archive::unarchive(data, &error);
}

} // namespace

ModelSurfaceCommands::ModelSurfaceCommands(ZTSprites& tree) : mTree(tree) {}

ZTGL3DS* ModelSurfaceCommands::selectedModel()
{
    if (!gSpritesSelectedSprite || gSpritesSelectedSprite->mSpriteKind() != kCastKind3DSModel)
        return nullptr;
    return dynamic_cast<ZTGL3DS*>(gSpritesSelectedSprite->castObject());
}

bool ModelSurfaceCommands::selectedObjectCopiesSurfaces()
{
    return selectedModel() || selectedExtrusion();
}

bool ModelSurfaceCommands::CopySurfaces(const QList<int>& indexes)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Once this passes, a null model means that an extrusion is selected, which is what lets the
    // call below dereference selectedExtrusion().
    if (gIsExporting || !selectedObjectCopiesSurfaces() || indexes.isEmpty() || !clipboard)
        return false;
    ZTGL3DS* model = selectedModel();
    const Dict surfaces = model ? model->CopySurfaces(indexes)
                                : ExtrusionSurfaceCopy::CopySurfaces(*selectedExtrusion(), indexes);
    // Both checks come before the clipboard is touched, so a copy that yields nothing keeps the
    // clipboard's earlier content.
    if (surfaces.getArray("mSurfacesArray").empty())
        return false;
    const QByteArray data = Archive::archive(Value(surfaces));
    if (data.isEmpty())
        return false;
    auto* mime = new QMimeData;
    mime->setData(kSurfacePboardType, data);
    // The clipboard takes ownership of the mime object, so it must not be deleted here.
    clipboard->setMimeData(mime);
    return true;
}

bool ModelSurfaceCommands::DeleteSurfaces(const QList<int>& indexes, const char* actionName)
{
    ZTGL3DS* model = selectedModel();
    if (gIsExporting || !model || indexes.isEmpty())
        return false;
    SurfaceUndo undo(gSpritesSelectedSprite);
    const int before = model->totSurfaces();
    model->RemoveSurfacesWithIndexes(indexes);
    InspectorHooks::current().EnableOutlets();
    // Success is judged by the count, not by the indexes: 10 surfaces with two removed leave 8 and
    // name the undo step, while indexes that match nothing leave 10 and no step.
    if (model->totSurfaces() == before)
        return false;
    undo.changed(actionName);
    return true;
}

int ModelSurfaceCommands::PasteSurfaces()
{
    ZTGL3DS* model = selectedModel();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (gIsExporting || !model || !mime || !mime->hasFormat(kSurfacePboardType))
        return 0;
    const std::optional<Value> value = unarchived(mime->data(kSurfacePboardType));
    if (!value || !value->isDict())
        return 0;
    SurfaceUndo undo(gSpritesSelectedSprite);
    // The old count is also the row of the first pasted surface: a model with 6 surfaces that
    // gains 2 gets rows 6 and 7 selected.
    const int before = model->totSurfaces();
    const int added = model->AddSurfaces(value->dict());
    if (added > 0) {
        undo.changed("Paste Surfaces");
        InspectorHooks::current().EnableOutlets();
        InspectorHooks::current().SelectSurfaceRows(before, added);
    }
    return added;
}

QByteArray ModelSurfaceCommands::ArchivedIndexes(const QList<int>& indexes)
{
    return Archive::archive(Archive::fromIndexSet(std::vector<int>(indexes.begin(), indexes.end())));
}

ZTTreeNode* ModelSurfaceCommands::Create3DSItemWithSurfacesDragged(const QByteArray& data)
{
    ZTGL3DS* model = selectedModel();
    const std::optional<Value> value = unarchived(data);
    if (gIsExporting || !model || !value)
        return nullptr;
    // The set is ascending, so its last index is the one that must be a face of the model.
    const std::vector<int> indexes = Archive::toIndexSet(*value);
    // With 6 surfaces a last index of 5 passes and 6 is refused. One index out of range refuses
    // the whole drop; it is not merely skipped.
    if (indexes.empty() || indexes.back() >= model->totSurfaces())
        return nullptr;
    const QList<int> list(indexes.begin(), indexes.end());
    // Kept now because the creation below selects the new sprite, after which the global no longer
    // names the source. The model pointer was taken early for the same reason.
    ZTSprite* source = gSpritesSelectedSprite;
    // The new model is made before anything is removed, so a failed creation leaves the source
    // whole and the indexes still match its surfaces.
    ZTTreeNode* node = Create3DSItemWithSurfaces(list);
    if (!node)
        return nullptr;
    // The new model's insertion and the removal from the source are undone together, as one event.
    SurfaceUndo undo(source);
    model->RemoveSurfacesWithIndexes(list);
    undo.changed("Move Surfaces to a New Model");
    return node;
}

ZTTreeNode* ModelSurfaceCommands::Create3DSItemWithSurfaces(const QList<int>& indexes)
{
    ZTGL3DS* model = selectedModel();
    ZTSprite* source = gSpritesSelectedSprite;
    if (!model)
        return nullptr;
    // Narrows what the model gives to GetDict to the listed surfaces, for this one call. The
    // nullopt afterwards lifts the limit; an early return put between the two would leave later
    // dictionaries of this model incomplete.
    model->SetSurfacesIndexesToGet(indexes);
    Dict spriteDict = source->GetDict();
    model->SetSurfacesIndexesToGet(std::nullopt);
    const ValueArray& surfaces = spriteDict.getDict("castDict").getArray("mSurfacesArray");
    if (surfaces.empty())
        return nullptr;
    // The 0 and 1 are only placeholders for start and duration, because the default sprite
    // dictionary is replaced by the source's below.
    Dict item = NewObjectDefaults::ItemDictOfKind(kCastKind3DSModel, 0, 1);
    // The name comes from the first surface and is read before spriteDict is moved away, since
    // surfaces may refer into it.
    item.set("name", surfaces.front().dict().getString("name"));
    item.set("spriteDict", std::move(spriteDict));
    ZTTreeNode* node = mTree.AddNewDataToSelection(item);
    if (node && node->sprite())
        mTree.SelectSprite(node->sprite());
    return node;
}
