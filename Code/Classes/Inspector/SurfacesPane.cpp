/*
 * Shows one table row for each face of the selected sprite's object and passes the edits made in
 * rows and wells to SurfaceRowCommands. showSelection is the way in: it rebuilds the rows when the
 * object or its number of faces changed, refills them and starts the wait for thumbnails. The
 * table's selection is mirrored into the object's selected face. Every edit ends in changed(),
 * which closes the undo group and then has the result shown.
 */
#include "Inspector/SurfacesPane.h"

#include "Animation/ZTSprite.h"
#include "Inspector/OVSlider.h"
#include "Inspector/OVSurfaceTextureImageView.h"
#include "Inspector/OVTextureRowController.h"
#include "Inspector/OVTextureTableView.h"
#include "Inspector/SurfaceRowCommands.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/TextureSlot.h"
#include "Objects/ZTGLObject.h"
#include "Platform/Undo/UndoManager.h"

#include <QGuiApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Fifty retries 100 ms apart: the pane stops asking for thumbnails after about five seconds.
constexpr int kSurfacesRetryMs = 100;
constexpr int kSurfacesMaxRetries = 50;

ZTGLObject* surfacesSelectedObject()
{
    return gSpritesSelectedSprite ? gSpritesSelectedSprite->gCastOfSprite() : nullptr;
}

// Asks the window system for the keys held now, rather than relying on the state Qt kept from the
// last event it handled.
bool surfacesShiftHeld()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

} // namespace

SurfacesPane::SurfacesPane(ValueControlOwner& owner, QWidget* parent)
    : QWidget(parent), mOwner(owner), mTable(new OVTextureTableView(this)), mThumbnailRetry(new QTimer(this))
{
    setObjectName("surfacesPane");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mTable);
    // Single shot, because showThumbnails starts the timer again itself for as long as a picture
    // is awaited.
    mThumbnailRetry->setSingleShot(true);
    mThumbnailRetry->setInterval(kSurfacesRetryMs);
    connect(mThumbnailRetry, &QTimer::timeout, this, &SurfacesPane::showThumbnails);
    connect(mTable, &QListWidget::itemSelectionChanged, this, &SurfacesPane::selectionChanged);
    connect(mTable, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // A double click on the row itself, outside the wells, opens the options of unit 0.
        if (mHooks.openTextureOptions && !gIsExporting && gSpritesSelectedSprite)
            mHooks.openTextureOptions(mTable->row(item), 0);
    });
}

SurfacesPane::~SurfacesPane() = default;

OVTextureRowController* SurfacesPane::rowController(int face) const
{
    return face >= 0 && face < rowCount() ? mRows[size_t(face)] : nullptr;
}

void SurfacesPane::showSelection()
{
    const ZTGLObject* object = surfacesSelectedObject();
    const int faces = object ? object->totSurfaces() : 0;
    // The number of faces is compared too, since the same object can gain or lose faces.
    if (object != mShownObject || faces != rowCount())
        rebuildRows(object);
    // The selected rows survive a refresh of the same sprite, as after an edit, but are not
    // carried over to another one.
    if (gSpritesSelectedSprite != mLastSelectedSprite || !gSpritesSelectedSprite)
        mTable->clearSelection();
    mLastSelectedSprite = gSpritesSelectedSprite;
    fillRows();
}

void SurfacesPane::rebuildRows(const ZTGLObject* object)
{
    // Keeps selectionChanged from running on a half-built table, where it would set the object's
    // selected face to -1. fillRows calls it once the rows are ready.
    const QSignalBlocker quiet(mTable);
    mTable->clear();
    mRows.clear();
    mShownObject = object;
    const int faces = object ? object->totSurfaces() : 0;
    for (int face = 0; face < faces; ++face) {
        auto* row = new OVTextureRowController(face, mOwner, *this);
        connect(row, &OVTextureRowController::mapOnClicked, this, &SurfacesPane::chooseMapOn);
        connect(row, &OVTextureRowController::colorChosen, this, &SurfacesPane::chooseColor);
        auto* item = new QListWidgetItem(mTable);
        item->setSizeHint(row->sizeHint());
        // The table owns the row widget from here on and deletes it when cleared; mRows only finds
        // it by face, which is why both are emptied together.
        mTable->setItemWidget(item, row);
        mRows.push_back(row);
    }
}

void SurfacesPane::fillRows()
{
    const ZTGLObject* object = surfacesSelectedObject();
    if (!object)
        return;
    // The sprite needs no null test: an object was found, and it came from this sprite.
    const bool editable = !gSpritesSelectedSprite->GetLocked() && !gIsExporting;
    for (OVTextureRowController* row : mRows)
        row->showFace(*object, editable);
    // Starts the count afresh, so each refresh gets the full waiting time.
    mRetries = 0;
    showThumbnails();
    selectionChanged();
}

void SurfacesPane::showThumbnails()
{
    // Pictures decode in the background and movies show a frame once opened: until every unit holding
    // media shows its thumbnail the pane asks again, for a few seconds at most.
    const ZTGLObject* object = surfacesSelectedObject();
    // The timer may fire after the selection moved but before showSelection ran; the rows then
    // still belong to the former object.
    if (!object || object != mShownObject)
        return;
    bool waiting = false;
    // The |= calls every row; a short-circuiting || would stop at the first one still waiting and
    // leave the later rows without thumbnails.
    for (OVTextureRowController* row : mRows)
        waiting |= row->showThumbnails(*object);
    if (waiting && ++mRetries <= kSurfacesMaxRetries)
        mThumbnailRetry->start();
}

std::vector<int> SurfacesPane::selectedRows() const
{
    return mTable->selectedRows();
}

void SurfacesPane::selectRows(int first, int count)
{
    mTable->selectRows(first, count);
}

void SurfacesPane::SelectSurfaceRow(int face, bool shift)
{
    if (face < 0 || face >= rowCount())
        return;
    const QModelIndex row = mTable->model()->index(face, 0);
    // Shift adds the row or takes it out again and leaves the others alone; without it the row
    // becomes the only one selected.
    mTable->selectionModel()->select(row, shift ? QItemSelectionModel::Toggle
                                                : QItemSelectionModel::ClearAndSelect);
    // Scrolls to the topmost selected row, which after a Shift choice need not be this face. If
    // the toggle left nothing selected, the table stays where it is.
    const std::vector<int> rows = selectedRows();
    if (!rows.empty())
        mTable->scrollToItem(mTable->item(rows.front()));
}

// Unit 0 means the image well, any other unit the movie well. When the face has no row, the
// window's focused widget gives up the focus instead.
void SurfacesPane::focusWell(int face, int unit)
{
    OVTextureRowController* row = rowController(face);
    OVSurfaceTextureImageView* well =
        row ? (unit == 0 ? row->textureRowImageWell() : row->textureRowMovieWell()) : nullptr;
    if (well) {
        well->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget* focus = window()->focusWidget())
        focus->clearFocus();
}

void SurfacesPane::SetSurfaceRowValue(int face, int tag, float value)
{
    if (OVTextureRowController* row = rowController(face)) {
        if (OVSlider* slider = row->control(tag))
            slider->setFloatValue(value);
    }
}

void SurfacesPane::selectionChanged()
{
    const std::vector<int> rows = selectedRows();
    ZTGLObject* object = surfacesSelectedObject();
    // With rows 2 and 4 selected the object's face becomes 2; with none it becomes -1.
    if (!object)
        return;
    // The object's selected face follows the table; its selected unit stays.
    object->SelectTextureOfFace(object->TextureSelected(), rows.empty() ? -1 : rows.front());
}

void SurfacesPane::chooseMapOn(int face)
{
    // The selected rows are not passed on, unlike for a colour: the flag goes to the clicked face,
    // or with Shift to all of them.
    SurfaceRowCommands::ChooseMapOn(face, surfacesShiftHeld());
    changed();
}

void SurfacesPane::chooseColor(int face, const RGBAColor& color)
{
    SurfaceRowCommands::ChooseColorFace(face, color, selectedRows(), surfacesShiftHeld());
    changed();
}

void SurfacesPane::changed()
{
    // Each edit made here is one step of its own, never merged with the next event's edits.
    if (gUndoManager)
        gUndoManager->closeEventGroup();
    // The hook replaces the pane's own refresh, so whoever installs it must call showSelection for
    // the rows to show the edit.
    if (mHooks.surfacesChanged)
        mHooks.surfacesChanged();
    else
        showSelection();
}

// ---- The wells' host ----

bool SurfacesPane::wellTakesEdits(const OVSurfaceTextureImageView& well) const
{
    // The range test comes before CanMapFace because a well can outlive a drop in the object's
    // number of faces until the rows are rebuilt.
    const ZTGLObject* object = surfacesSelectedObject();
    return object && !gSpritesSelectedSprite->GetLocked() && well.faceIndex() < object->totSurfaces() &&
           object->CanMapFace(well.faceIndex());
}

void SurfacesPane::applyTextureSlot(OVSurfaceTextureImageView& well, const Dict& textureDict, Arrival arrival)
{
    // How the settings arrived only decides the name of the undo step.
    SurfaceRowCommands::ApplyTextureSlot(textureDict, well.faceIndex(), well.texIndex(),
                                         arrival == Arrival::Paste ? tr("Paste Texture")
                                                                   : tr("Apply Texture"));
    changed();
}

void SurfacesPane::applyMediaFile(OVSurfaceTextureImageView& well, const QString& storedPath, bool /*movie*/,
                                  Arrival arrival)
{
    SurfaceRowCommands::ApplyMediaFile(storedPath, well.faceIndex(), well.texIndex());
    // A dropped file goes to its well's face alone the next time too.
    if (arrival == Arrival::Drop)
        mTable->clearSelection();
    changed();
}

void SurfacesPane::deleteTexture(OVSurfaceTextureImageView& well)
{
    // Selected rows take precedence over the well's own face: with rows 1 and 2 selected, deleting
    // in the well of face 5 empties faces 1 and 2.
    SurfaceRowCommands::DeleteTexture(well.faceIndex(), well.texIndex(), selectedRows());
    well.clearFocus();
    changed();
}

void SurfacesPane::wellFocused(OVSurfaceTextureImageView& well)
{
    ZTGLObject* object = surfacesSelectedObject();
    if (!object)
        return;
    // Sets the unit as well as the face, whereas a change of the table's selection keeps the unit.
    object->SelectTextureOfFace(well.texIndex(), well.faceIndex());
    // A movie well that shows its face's movie selects that movie: Edit Sprite then opens its media options.
    if (well.texIndex() == TextureSlot::kMovieUnit && object->GetMovieObj(well.faceIndex()))
        object->SelectMovieFace(well.faceIndex());
}

void SurfacesPane::wellDoubleClicked(OVSurfaceTextureImageView& well)
{
    if (mHooks.openTextureOptions)
        mHooks.openTextureOptions(well.faceIndex(), well.texIndex());
}
