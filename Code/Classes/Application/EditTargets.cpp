/*
 * Answers what the edit commands can act on and carries them out, using the program's global
 * selection, the inspector's hooks and the system clipboard. Copying archives the selected sprites
 * under one clipboard type, and pasting reads that same type back. Missing globals are answered
 * with nothing, false or no action.
 */
#include "Application/EditTargets.h"

#include "Animation/InspectorHooks.h"
#include "Animation/SpritePaste.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Application/ModelSurfaceCommands.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/System/AlertService.h"
#include "Timeline/SpriteArchive.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QString editTargetsText(const char* text)
{
    return QCoreApplication::translate("EditTargets", text);
}

const QMimeData* clipboardData()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

} // namespace

bool EditTargets::objectCopiesSurfaces() const
{
    return ModelSurfaceCommands::selectedObjectCopiesSurfaces();
}

int EditTargets::selectedSurfaceCount() const
{
    return static_cast<int>(InspectorHooks::current().selectedSurfaceRows().size());
}

void EditTargets::editSurfaces(SurfaceEdit edit)
{
    // The rows are read at the moment of the edit, so they may differ from those counted when the
    // command was routed.
    const std::vector<int> rows = InspectorHooks::current().selectedSurfaceRows();
    const QList<int> indexes(rows.begin(), rows.end());
    switch (edit) {
    case SurfaceEdit::Copy:
        ModelSurfaceCommands::CopySurfaces(indexes);
        break;
    case SurfaceEdit::Cut:
        // Deletes only after a successful copy, so a failed one loses no surfaces.
        if (ModelSurfaceCommands::CopySurfaces(indexes))
            ModelSurfaceCommands::DeleteSurfaces(indexes, "Cut Surfaces");
        break;
    case SurfaceEdit::Paste:
        ModelSurfaceCommands::PasteSurfaces();
        break;
    case SurfaceEdit::Delete:
        ModelSurfaceCommands::DeleteSurfaces(indexes);
        break;
    }
}

void EditTargets::DeleteSelectedItems()
{
    if (gSpritesObj)
        gSpritesObj->DeleteSelectedItems();
}

std::optional<int> EditTargets::selectedSpriteKind() const
{
    if (!gSpritesSelectedSprite)
        return std::nullopt;
    // Reached only with a selected sprite; the empty optional above keeps "no selection" apart
    // from every kind number.
    return gSpritesSelectedSprite->mSpriteKind();
}

bool EditTargets::hasSpriteClipboard() const
{
    return gSpritesObj != nullptr;
}

bool EditTargets::CopySprite()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Checked before anything is archived, so a refused copy leaves the clipboard as it was.
    if (gIsExporting || !gSpritesSelectedSprite || !gSpritesObj || !clipboard)
        return false;
    const QByteArray data = SpriteArchive::archive(
        SpriteArchive::PasteboardDict(gSpritesObj->GetMultiSelectionSpritesWithoutAncestors()));
    // An empty archive counts as failure, and a cut then deletes nothing.
    if (data.isEmpty())
        return false;
    auto* mime = new QMimeData;
    mime->setData(SpriteArchive::kPasteboardType, data);
    // The clipboard takes ownership of the mime object, so it is not deleted here.
    clipboard->setMimeData(mime);
    return true;
}

QString EditTargets::firstPasteboardType() const
{
    const QMimeData* data = clipboardData();
    // An empty string stands for no clipboard, no data or no formats, and matches no pasteboard
    // type.
    return data && !data->formats().isEmpty() ? data->formats().front() : QString();
}

std::optional<QByteArray> EditTargets::spritePasteboardData() const
{
    const QMimeData* data = clipboardData();
    if (!data || !data->hasFormat(SpriteArchive::kPasteboardType))
        return std::nullopt;
    return data->data(SpriteArchive::kPasteboardType);
}

void EditTargets::PasteSprite(const QByteArray& archive)
{
    if (!gSpritesObj || gIsExporting)
        return;
    // Without a provider the folder is an empty string.
    const QString folder = mDocumentFolder ? mDocumentFolder() : QString();
    const SpritePaste::Result result = SpritePaste::PasteSprite(*gSpritesObj, archive, folder);
    // A refusal comes first and hides the list of problems, so one paste shows at most one alert.
    if (!result.refusal.isEmpty())
        AlertService::instance().runAlert(editTargetsText("Cannot paste the sprites:"), result.refusal, {"OK"});
    else if (!result.problems.isEmpty())
        AlertService::instance().runAlert(editTargetsText("Some media of the pasted sprites are missing:"),
                                          result.problems.join('\n'), {"OK"});
}
