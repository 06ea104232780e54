/*
 * Decides where dragged data goes: onto a face of the selected object, onto the stage background,
 * or to the importers. Each draggingUpdated stores the face under the cursor, and acceptsDrop and
 * performDragOperation read that stored index instead of picking again, so the drag's moves must
 * be forwarded before its drop. Entering and leaving reset the index to -1, which means no face.
 * Changes to faces go through StageSelectionCommands, the rest through StageDropServices.
 */
#include "Stage/StageDropTarget.h"

#include "Animation/SpriteLinkData.h"
#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ZTGLObject.h"
#include "Platform/Geometry/RGBAColor.h"
#include "Stage/SmallServices.h"
#include "Stage/StageDropServices.h"
#include "Stage/StageSelectionCommands.h"

#include <QColor>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {

// Addresses that are not local files are left out, so a drag of web links alone gives an empty
// list and the drop is refused.
QStringList localFilesOf(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

RGBAColor rgbaOf(const QColor& color)
{
    // The colour may be held in another model such as HSV; it is converted before its components
    // are read, each from 0 to 1.
    const QColor rgb = color.toRgb();
    return RGBAColor{float(rgb.redF()), float(rgb.greenF()), float(rgb.blueF()), float(rgb.alphaF())};
}

bool isTextureFile(int kind)
{
    return kind == StageDropServices::kImageFile || kind == StageDropServices::kMovieFile;
}

// Tests the formats in the order performDragOperation does, so data with several formats is judged
// by the one that would be used. With files, the first one decides.
bool isTextureDrop(const QMimeData& data, int dropMode)
{
    if (dropMode == StageDropTarget::kBackgroundDrop || SpriteLinkData::carriesRows(data) ||
        data.hasFormat(SmallServices::kiTunesTracksFormat))
        return false;
    if (data.hasUrls()) {
        const QStringList paths = localFilesOf(data);
        return !paths.isEmpty() && isTextureFile(StageDropServices::current().WhichFileKind(paths.first()));
    }
    return data.hasColor();
}

} // namespace

StageDropTarget::StageDropTarget(FacePick facePick) : mFacePick(std::move(facePick)) {}

int StageDropTarget::dropModeOf(Qt::KeyboardModifiers modifiers)
{
    // Alt wins when both keys are held.
    if (modifiers.testFlag(Qt::AltModifier))
        return kBackgroundDrop;
    if (modifiers.testFlag(Qt::ControlModifier))
        return kLayersDrop;
    return 0;
}

bool StageDropTarget::draggingEntered(bool refused)
{
    // Reset even when the drag is refused, so a face from an earlier drag cannot receive this one.
    mImportDraggedFileOntoSurface = -1;
    if (refused || gIsExporting)
        return false;
    mHighlightView = true;
    return true;
}

void StageDropTarget::draggingUpdated(const QPointF& location)
{
    // Cleared at each move, so leaving the object or losing the selection also drops the
    // remembered face.
    mImportDraggedFileOntoSurface = -1;
    gPickPoint = location;
    ZTSprite* selected = gSpritesSelectedSprite;
    const ZTGLObject* object = selected ? selected->gCastOfSprite() : nullptr;
    // Calling an empty FacePick would throw, so without one no face is found. Any negative answer
    // becomes -1.
    if (object && object->totSurfaces() > 0 && mFacePick)
        mImportDraggedFileOntoSurface = std::max(-1, mFacePick(*selected, location));
}

void StageDropTarget::draggingExited()
{
    mHighlightView = false;
    mImportDraggedFileOntoSurface = -1;
}

bool StageDropTarget::ontoFace() const
{
    // The selection may have been cleared since the last move, so a remembered index alone is not
    // enough.
    return mImportDraggedFileOntoSurface >= 0 && gSpritesSelectedSprite;
}

// The selection's faces take a drop through its unlocked sprites only.
bool StageDropTarget::ontoFaceOfLockedSelection() const
{
    if (!ontoFace())
        return false;
    const auto unlocked = [](const ZTSprite* sprite) {
        return StageSelectionCommands::editableObjectOf(sprite) != nullptr;
    };
    // One editable sprite is enough for the drop to be allowed: with two locked sprites and one
    // unlocked, this is false.
    return !unlocked(gSpritesSelectedSprite) &&
           std::none_of(gMultiSelectedSprites.begin(), gMultiSelectedSprites.end(), unlocked);
}

bool StageDropTarget::acceptsDrop(const QMimeData& data, int dropMode) const
{
    // Other files stay welcome over a locked face, because they go to the importer and leave the
    // face alone.
    return !(ontoFaceOfLockedSelection() && isTextureDrop(data, dropMode));
}

bool StageDropTarget::prepareForDragOperation(bool refused)
{
    if (refused || gIsExporting)
        return false;
    mHighlightView = false;
    return true;
}

bool StageDropTarget::performDragOperation(const QMimeData& data, const QPointF& location, int dropMode,
                                           bool shiftKeyDown)
{
    mHighlightView = false;
    // acceptsDrop is asked again, so the rule holds even for a caller that did not ask it first.
    if (SpriteLinkData::carriesRows(data) || !acceptsDrop(data, dropMode))
        return false;
    // The first format found decides, and its failure is final: tracks come before plain
    // addresses, and data with addresses is never tried as a colour.
    if (data.hasFormat(SmallServices::kiTunesTracksFormat)) {
        const QStringList paths = SmallServices::GetiTunesFilePaths(&data);
        return !paths.isEmpty() && importFiles(paths, location, dropMode);
    }
    if (data.hasUrls())
        return dropFiles(localFilesOf(data), location, dropMode, shiftKeyDown);
    if (data.hasColor())
        return dropColor(data, shiftKeyDown);
    if (data.hasFormat(kSurfacesFormat))
        return StageDropServices::current().Create3DSItemWithSurfacesDragged(data.data(kSurfacesFormat));
    return false;
}

bool StageDropTarget::dropFiles(const QStringList& paths, const QPointF& location, int dropMode,
                                bool shiftKeyDown)
{
    // Guards the calls of first() below, which need a list that is not empty.
    if (paths.isEmpty())
        return false;
    StageDropServices& services = StageDropServices::current();
    // The first file decides; an image or movie then goes alone onto the background or the face.
    const int kind = services.WhichFileKind(paths.first());
    if (isTextureFile(kind) && (dropMode == kBackgroundDrop || ontoFace())) {
        // Asked for only once the background or a face is the target, as it may copy the file into
        // the document's folder. An empty answer refuses the drop before anything is changed.
        const QString path = services.GetFinalPathName(paths.first());
        if (path.isEmpty())
            return false;
        if (dropMode == kBackgroundDrop) {
            services.SetBackgroundTexToPath(path);
        } else {
            const int unit = kind == StageDropServices::kImageFile ? StageSelectionCommands::kImageUnit
                                                                   : StageSelectionCommands::kMovieUnit;
            StageSelectionCommands::SetTexPathFaceIndexTexIndex(path, mImportDraggedFileOntoSurface, unit,
                                                                shiftKeyDown);
        }
        return true;
    }
    // The drop mode goes along, so a sound file dropped with Option reaches the importer with -1.
    return importFiles(paths, location, dropMode);
}

bool StageDropTarget::dropColor(const QMimeData& data, bool shiftKeyDown)
{
    // A value that does not convert to a colour comes out invalid and is refused below.
    const QColor color = data.colorData().value<QColor>();
    if (!color.isValid())
        return false;
    if (ontoFace())
        StageSelectionCommands::SetColorToFace(rgbaOf(color), mImportDraggedFileOntoSurface, shiftKeyDown);
    else
        StageDropServices::current().SetBackgroundColor(rgbaOf(color));
    return true;
}

bool StageDropTarget::importFiles(const QStringList& paths, const QPointF& location, int dropMode)
{
    // The mode replaces the horizontal position: a layers drop at (320, 200) is passed as (-2,
    // 200).
    return StageDropServices::current().ImportDraggedFilesToStagePoint(paths,
                                                                       QPointF(dropMode, location.y()));
}
