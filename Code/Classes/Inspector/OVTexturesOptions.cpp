/*
 * Runs a tool window that shows and edits one face and one texture unit of the selected sprite's
 * object. mFace and mUnit hold that pair, with -1 for none. A refresh runs downwards:
 * SpriteInEditingDidChangeTo() brings the rows up to date, FaceInEditingDidChangeTo() fills the
 * face controls, and TextureInEditingDidChangeTo() fills those of the unit. Edits go to
 * TextureOptionsEdits together with choice() and end in changed(), which leads back to a refresh.
 * Slider edits span several calls, from beginEdit() through valueChanged() to endEdit(), and share
 * mBracket, mSent and mEditName.
 */
#include "Inspector/OVTexturesOptions.h"

#include "Animation/OVUndo.h"
#include "Animation/OVUndoBracket.h"
#include "Animation/TextureOptionsArithmetic.h"
#include "Animation/ZTSprite.h"
#include "Inspector/OVSlider.h"
#include "Inspector/OVSurfaceTextureImageView.h"
#include "Inspector/OVTexOptRowController.h"
#include "Inspector/OVTextureTableView.h"
#include "Inspector/SurfaceRowCommands.h"
#include "Inspector/ZTInspectorField.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/InspectorTag.h"
#include "Objects/ZTGLObject.h"
#include "Platform/Text/VisibleText.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/StageDropServices.h"
#include "Stage/StaticLightColorWell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace Tag = InspectorTag;
namespace TextureArithmetic = TextureOptionsArithmetic;

namespace {

// One retry every 100 ms and at most 50 of them: pictures that are not ready get about 5 seconds
// after a refresh before the window stops asking.
constexpr int kTextureRetryMs = 100;
constexpr int kTextureMaxRetries = 50;
constexpr int kSurfaceTags[] = {Tag::kShininess, Tag::kSpecular, Tag::kAmbient, Tag::kDiffuse,
                                Tag::kEmission};
constexpr int kTextureAreaTags[] = {Tag::kTexMapX, Tag::kTexMapY, Tag::kTexMapWidth, Tag::kTexMapHeight};

bool textureShiftHeld()
{
    // Asks for the keys held right now rather than those of the last event handled, so Shift is
    // seen correctly whatever led to the call.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool isSurfaceTag(int tag)
{
    // A range test on the tag numbers: whatever is numbered from kSpecular to kEmission counts as
    // a surface setting. The members of kSurfaceTags must stay inside that range and texture tags
    // outside it, or acceptsEdits() and startingValue() would treat them as the wrong kind.
    return tag >= Tag::kSpecular && tag <= Tag::kEmission;
}

bool isTextureAreaTag(int tag)
{
    return tag >= Tag::kTexMapX && tag <= Tag::kTexMapHeight;
}

} // namespace

OVTexturesOptions::OVTexturesOptions(QWidget* parent)
    : QWidget(parent, Qt::Tool), mTable(new OVTextureTableView), mThumbnailRetry(new QTimer(this))
{
    setObjectName("texturesOptionsWindow");
    setWindowTitle(tr("Texture Options"));
    QPalette colors = mTable->palette();
    colors.setColor(QPalette::Base, QColor::fromRgbF(0.9f, 0.9f, 0.9f));
    mTable->setPalette(colors);
    auto* options = new QWidget;
    auto* column = new QHBoxLayout(options);
    column->addWidget(makeFaceBox());
    column->addWidget(makeTextureBox(), 1);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(mTable);
    split->addWidget(options);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setCollapsible(1, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
    resize(720, 640);
    mThumbnailRetry->setSingleShot(true);
    mThumbnailRetry->setInterval(kTextureRetryMs);
    connect(mThumbnailRetry, &QTimer::timeout, this, &OVTexturesOptions::showThumbnails);
    mTable->installEventFilter(this);
    // The lowest selected row is the face on show, while choice() hands the whole selection to an
    // edit. With rows 2 and 5 selected, face 2 fills the controls. An empty selection gives -1,
    // which disables them.
    connect(mTable, &QListWidget::itemSelectionChanged, this, [this] {
        if (!gSpritesSelectedSprite)
            return;
        const std::vector<int> rows = mTable->selectedRows();
        FaceInEditingDidChangeTo(rows.empty() ? -1 : rows.front());
    });
}

OVTexturesOptions::~OVTexturesOptions() = default;

// ---- Building ----

OVSlider* OVTexturesOptions::addControl(QGridLayout& grid, int row, int column, int tag, const QString& title)
{
    OVSlider::Config config;
    config.tag = tag;
    config.owner = this;
    auto* slider = new OVSlider(config);
    // The label beside the strip names it; the strip itself stays bare.
    slider->setToolTip(title);
    slider->SetMinMax();
    grid.addWidget(new QLabel(title), row, column);
    grid.addWidget(slider->row(), row, column + 1);
    // control() finds the slider by this entry, and the refresh methods use its answer without a
    // null test, so each tag they name must have been built here. A second slider with the same
    // tag would take the first one's place in the map.
    mControls[tag] = slider;
    return slider;
}

QComboBox* OVTexturesOptions::addPopUp(QGridLayout& grid, int row, int tag, const QString& title,
                                       const std::vector<std::pair<int, const char*>>& items)
{
    auto* popUp = new QComboBox;
    popUp->setObjectName(QString("popUp%1").arg(tag));
    // Each item carries its stored value as data, and both ChoosePopUp() and showPopUp() go by
    // that data, so the items may be reordered without changing what is stored.
    for (const auto& [value, text] : items)
        popUp->addItem(tr(text), value);
    grid.addWidget(new QLabel(title), row, 0);
    grid.addWidget(popUp, row, 1);
    // The activated signal comes from the user's choice only, so showPopUp() can set the index
    // during a refresh without starting an edit.
    connect(popUp, &QComboBox::activated, this, [this, tag] { ChoosePopUp(tag); });
    mPopUps[tag] = popUp;
    return popUp;
}

QCheckBox* OVTexturesOptions::addCheckBox(int tag, const QString& title)
{
    auto* box = new QCheckBox(title);
    box->setObjectName(QString("checkBox%1").arg(tag));
    // As with the pop-ups, clicked is not emitted by setChecked(), so a refresh does not come back
    // as an edit.
    connect(box, &QCheckBox::clicked, this, [this, tag] { ChooseCheckBox(tag); });
    mCheckBoxes[tag] = box;
    return box;
}

QWidget* OVTexturesOptions::makeFaceBox()
{
    auto* box = new QGroupBox(tr("Face"));
    auto* grid = new QGridLayout(box);
    // The numbers 0 and 1 are what ChooseColorFace() tells the two wells apart by: 0 is the face's
    // colour, the other the blend colour.
    mSurfaceColor = new StaticLightColorWell(0);
    mBlendColor = new StaticLightColorWell(1);
    mSurfaceColor->setToolTip(tr("Colour of the face"));
    mBlendColor->setToolTip(tr("Colour the blend mode \"Blend Colour\" mixes in"));
    grid->addWidget(new QLabel(tr("Color")), 0, 0);
    grid->addWidget(mSurfaceColor, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(tr("Blend Color")), 1, 0);
    grid->addWidget(mBlendColor, 1, 1, Qt::AlignLeft);
    addControl(*grid, 2, 0, Tag::kAmbient, tr("Ambient"));
    addControl(*grid, 3, 0, Tag::kDiffuse, tr("Diffuse"));
    addControl(*grid, 4, 0, Tag::kSpecular, tr("Specular"));
    addControl(*grid, 5, 0, Tag::kShininess, tr("Shininess"));
    addControl(*grid, 6, 0, Tag::kEmission, tr("Emission"));
    addPopUp(*grid, 7, Tag::kFaceProjection, tr("Projection"),
             {{0, "Wrap Around"}, {1, "Along X"}, {2, "Along Y"}, {3, "Along Z"}});
    grid->setRowStretch(8, 1);
    for (StaticLightColorWell* well : {mSurfaceColor, mBlendColor})
        connect(well, &StaticLightColorWell::colorChosen, this, &OVTexturesOptions::ChooseColorFace);
    return box;
}

QWidget* OVTexturesOptions::makeTextureBox()
{
    auto* box = new QGroupBox(tr("Texture"));
    auto* grid = new QGridLayout(box);
    mSourceKind = new QLabel;
    mFileName = new QLabel;
    mFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* header = new QHBoxLayout;
    header->addWidget(addCheckBox(Tag::kTexOn, tr("On")));
    header->addWidget(mSourceKind);
    header->addWidget(mFileName, 1);
    grid->addLayout(header, 0, 0, 1, 4);
    addPopUp(*grid, 1, Tag::kTexProjection, tr("Mode"), {{0, "Face Coordinates"}, {1, "Sphere Map"}});
    addPopUp(*grid, 2, Tag::kTexBlendMode, tr("Blend"),
             {{0, "Decal"}, {1, "Modulate"}, {2, "Blend Colour"}, {3, "Blend"}, {4, "Replace"}});
    addControl(*grid, 3, 0, Tag::kTexOpacity, tr("Opacity (%)"));
    addPopUp(*grid, 4, Tag::kTexFillMode, tr("Fill"),
             {{0, "Fill Face"}, {1, "Clamp to Border"}, {2, "Repeat"}, {3, "Mirrored Repeat"}});
    addControl(*grid, 5, 0, Tag::kTexMapX, tr("Offset X (%)"));
    addControl(*grid, 6, 0, Tag::kTexMapY, tr("Offset Y (%)"));
    addControl(*grid, 7, 0, Tag::kTexMapWidth, tr("Scale X (%)"));
    addControl(*grid, 8, 0, Tag::kTexMapHeight, tr("Scale Y (%)"));
    addControl(*grid, 9, 0, Tag::kTexAngle, tr("Rotation (°)"));
    auto* movie = new QGroupBox(tr("Movie"));
    auto* movieGrid = new QGridLayout(movie);
    addControl(*movieGrid, 0, 0, Tag::kMovieStart, tr("Start (s)"));
    movieGrid->addWidget(addCheckBox(Tag::kMovieLoop, tr("Loop")), 1, 0);
    movieGrid->addWidget(addCheckBox(Tag::kMovieRestart, tr("Restart at Each Loop")), 1, 1);
    mMovieHRPath = new QLineEdit;
    mMovieHRPath->setObjectName("movieHRPath");
    mMovieHRPath->setPlaceholderText(tr("Movie used in its place while exporting"));
    movieGrid->addWidget(new QLabel(tr("High Resolution")), 2, 0);
    movieGrid->addWidget(mMovieHRPath, 2, 1);
    grid->addWidget(movie, 10, 0, 1, 4);
    grid->setRowStretch(11, 1);
    connect(mMovieHRPath, &QLineEdit::textEdited, this, [this] {
        if (mHRPathAtEditStart.isNull())
            mHRPathAtEditStart = mMovieHRPath->text();
    });
    connect(mMovieHRPath, &QLineEdit::editingFinished, this, &OVTexturesOptions::commitHRMoviePath);
    return box;
}

// ---- Accessors ----

OVTexOptRowController* OVTexturesOptions::rowController(int face) const
{
    return face >= 0 && face < int(mRows.size()) ? mRows[size_t(face)] : nullptr;
}

OVSlider* OVTexturesOptions::control(int tag) const
{
    const auto found = mControls.find(tag);
    return found == mControls.end() ? nullptr : found->second;
}

QCheckBox* OVTexturesOptions::checkBox(int tag) const
{
    const auto found = mCheckBoxes.find(tag);
    return found == mCheckBoxes.end() ? nullptr : found->second;
}

QComboBox* OVTexturesOptions::popUp(int tag) const
{
    const auto found = mPopUps.find(tag);
    return found == mPopUps.end() ? nullptr : found->second;
}

ZTGLObject* OVTexturesOptions::object() const
{
    return gSpritesSelectedSprite ? gSpritesSelectedSprite->gCastOfSprite() : nullptr;
}

bool OVTexturesOptions::editable() const
{
    // A true answer also means that object() is not null, which wellTakesEdits() and the refresh
    // methods rely on when they use the object afterwards.
    return !gIsExporting && gSpritesSelectedSprite && !gSpritesSelectedSprite->GetLocked() && object();
}

TextureOptionsEdits::Choice OVTexturesOptions::choice() const
{
    // Read anew for each edit, so the selection, Shift and the unit are those in force at that
    // moment, even in the middle of a slider drag.
    return {mTable->selectedRows(), textureShiftHeld(), mUnit};
}

void OVTexturesOptions::changed()
{
    // Each edit made here is one step of its own, never merged with the next event's edits.
    if (gUndoManager)
        gUndoManager->closeEventGroup();
    // When a callback is set, the refresh is left to it, and this window is not refreshed from
    // here. Without one the window refreshes itself.
    if (mSurfacesChanged)
        mSurfacesChanged();
    else
        EnableOutlets();
}

// ---- Opening and refreshing ----

void OVTexturesOptions::OpenTexturesOptionsWindow()
{
    // The refresh comes before show() because EnableOutlets() passes over a hidden window, whose
    // contents may therefore belong to an earlier selection.
    SpriteInEditingDidChangeTo();
    show();
    raise();
    activateWindow();
}

void OVTexturesOptions::OpenTexturesOptionsWindowAndSelectFace(int face, int unit)
{
    // Kept from before the refresh, since the refresh may reset mFace and SetCastSelectedFace()
    // overwrites it. For another face, selecting its row emits itemSelectionChanged, and the
    // handler refills all the controls with the unit just stored. For the same face the selection
    // may not change and no signal would come, so the unit's controls are refilled directly.
    const int before = mFace;
    SpriteInEditingDidChangeTo();
    SetCastSelectedFace(face, unit);
    if (face == before)
        TextureInEditingDidChangeTo(unit);
    else
        SelectTableViewRow(face);
    show();
    raise();
    activateWindow();
    if (OVTexOptRowController* row = rowController(face); row && (unit == 0 || unit == 1))
        row->well(unit)->setFocus(Qt::OtherFocusReason);
}

void OVTexturesOptions::CloseTexturesOptionsWindow()
{
    if (isVisible())
        close();
}

void OVTexturesOptions::EnableOutlets()
{
    if (isVisible())
        SpriteInEditingDidChangeTo();
}

void OVTexturesOptions::SpriteInEditingDidChangeTo()
{
    const ZTGLObject* shown = object();
    const int faces = shown ? shown->totSurfaces() : 0;
    // The face in editing survives a refresh as long as the object still has it. With face 5 in
    // editing and an object of 4 faces, both face and unit go back to none.
    if (mFace < 0 || mFace >= faces) {
        mFace = -1;
        mUnit = -1;
    }
    {
        // Clearing the table or its selection would emit itemSelectionChanged and fill the
        // controls in the middle of the refresh. The signals stay blocked for this block, and the
        // call at the end of the method fills the controls once.
        const QSignalBlocker quiet(mTable);
        // Rows are built again only for another object or another number of faces. Otherwise the
        // same widgets are refilled, which keeps the table's selection and the focus of a well.
        if (shown != mShownObject || faces != int(mRows.size()))
            rebuildRows(shown);
        if (!gSpritesSelectedSprite || gSpritesSelectedSprite->GetLocked())
            mTable->clearSelection();
        const bool canEdit = editable();
        // Without an object there are no rows at this point, since the test above has emptied the
        // list, so shown is not dereferenced while null.
        for (OVTexOptRowController* row : mRows)
            row->showFace(*shown, canEdit);
    }
    // Each full refresh gives the pictures a fresh allowance of retries.
    mRetries = 0;
    showThumbnails();
    FaceInEditingDidChangeTo(mFace);
}

void OVTexturesOptions::rebuildRows(const ZTGLObject* shown)
{
    // Clearing the table also destroys the row widgets set on its items, so the pointers in mRows
    // must go at the same time. The new rows are added in face order, which makes the table row,
    // the index in mRows and the face index the same number.
    mTable->clear();
    mRows.clear();
    mShownObject = shown;
    const int faces = shown ? shown->totSurfaces() : 0;
    for (int face = 0; face < faces; ++face) {
        auto* row = new OVTexOptRowController(face, *this);
        connect(row, &OVTexOptRowController::mapOnClicked, this, [this](int f) {
            SurfaceRowCommands::ChooseMapOn(f, textureShiftHeld());
            changed();
        });
        auto* item = new QListWidgetItem(mTable);
        item->setSizeHint(row->sizeHint());
        mTable->setItemWidget(item, row);
        mRows.push_back(row);
    }
}

void OVTexturesOptions::showThumbnails()
{
    const ZTGLObject* shown = object();
    // The retry timer can fire after another sprite was selected but before the rows were rebuilt.
    // The rows then belong to the former object and must not be filled from this one.
    if (!shown || shown != mShownObject)
        return;
    bool waiting = false;
    // The |= evaluates its right side each time, so each row is refreshed; a short-circuiting ||
    // would stop at the first row that is waiting.
    for (OVTexOptRowController* row : mRows)
        waiting |= row->showThumbnails(*shown);
    // The timer is single-shot, so each pass starts the next one itself. Passes 1 to 50 may start
    // it, and pass 51 leaves it stopped until the next full refresh.
    if (waiting && ++mRetries <= kTextureMaxRetries)
        mThumbnailRetry->start();
}

void OVTexturesOptions::FaceInEditingDidChangeTo(int face)
{
    const ZTGLObject* shown = object();
    // An index outside the object's faces becomes -1, so the code below and the value controls can
    // take mFace as valid whenever it is not negative.
    mFace = shown && face >= 0 && face < shown->totSurfaces() ? face : -1;
    SetWindowTitle();
    const bool enabled = editable() && mFace >= 0;
    for (StaticLightColorWell* well : {mSurfaceColor, mBlendColor})
        well->setEnabled(enabled);
    popUp(Tag::kFaceProjection)->setEnabled(enabled);
    for (int tag : kSurfaceTags) {
        // Values are read only when there is a face to read them from; a control that is being
        // disabled keeps its last value.
        if (enabled)
            control(tag)->setFloatValue(shown->GetSurfaceParameterOfFace(tag, mFace));
        control(tag)->setControlEnabled(enabled);
    }
    if (enabled) {
        mSurfaceColor->setColor(shown->GetColorFromFace(mFace));
        // The blend colour is asked of the object without a face, unlike the colour above it.
        mBlendColor->setColor(shown->blendColor());
        showPopUp(Tag::kFaceProjection, int(shown->GetSurfaceParameterOfFace(Tag::kFaceProjection, mFace)));
    }
    // A face chosen with no unit in editing (a row clicked after the selection was emptied) edits its first
    // unit rather than leaving every texture control dead.
    TextureInEditingDidChangeTo(mFace >= 0 && mUnit < 0 ? 0 : mUnit);
}

void OVTexturesOptions::TextureInEditingDidChangeTo(int unit)
{
    const ZTGLObject* shown = object();
    // The unit must exist both in the object and as a well. An object with 16 units can have 0 to
    // 7 in editing, and one with 4 turns a request for unit 4 into -1.
    mUnit = shown && unit >= 0 && unit < std::min(shown->maxTextureUnits(), OVTexOptRowController::kWellCount)
                ? unit
                : -1;
    const bool enabled = editable() && mFace >= 0 && mUnit >= 0;
    // With nothing to edit, the kind is 0, so the label reads None and the movie controls below
    // are disabled.
    const int kind =
        enabled ? int(shown->GetTextureParameterOfFaceOfTexture(Tag::kTexKind, mFace, mUnit)) : 0;
    checkBox(Tag::kTexOn)->setEnabled(enabled);
    checkBox(Tag::kTexOn)
        ->setChecked(enabled && shown->GetTextureParameterOfFaceOfTexture(Tag::kTexOn, mFace, mUnit) != 0.0f);
    SetSourceKindField(kind);
    mFileName->setText(enabled ? QFileInfo(shown->GetPathNameOfFaceOfTexture(mFace, mUnit)).fileName()
                               : QString());
    for (int tag : {Tag::kTexProjection, Tag::kTexBlendMode, Tag::kTexFillMode}) {
        popUp(tag)->setEnabled(enabled);
        if (enabled)
            showPopUp(tag, int(shown->GetTextureParameterOfFaceOfTexture(tag, mFace, mUnit)));
    }
    // These two read the blend and fill pop-ups, both their value and whether they are enabled, so
    // they must come after the loop above has set them.
    refreshOpacity();
    refreshArea();
    if (enabled)
        control(Tag::kTexAngle)
            ->setFloatValue(shown->GetTextureParameterOfFaceOfTexture(Tag::kTexAngle, mFace, mUnit));
    control(Tag::kTexAngle)->setControlEnabled(enabled);
    // Kind 2 is the movie kind, as in SetSourceKindField(). Only then are the start, loop, restart
    // and high-resolution controls filled; otherwise the boxes are unchecked and the path is
    // cleared.
    const bool movie = enabled && kind == 2;
    if (movie) {
        control(Tag::kMovieStart)
            ->setFloatValue(shown->GetTextureParameterOfFaceOfTexture(Tag::kMovieStart, mFace, mUnit));
        mMovieHRPath->setText(shown->GetHRMoviePathNameOfFaceOfTexture(mFace, mUnit));
    } else {
        mMovieHRPath->clear();
    }
    control(Tag::kMovieStart)->setControlEnabled(movie);
    for (int tag : {Tag::kMovieLoop, Tag::kMovieRestart}) {
        checkBox(tag)->setEnabled(movie);
        checkBox(tag)->setChecked(movie &&
                                  shown->GetTextureParameterOfFaceOfTexture(tag, mFace, mUnit) != 0.0f);
    }
    mMovieHRPath->setEnabled(movie);
    mHRPathAtEditStart = QString();
    // mFace and mUnit decide the answer of wellInEditing(), so all rows are repainted, both the
    // one that lost the unit and the one that gained it.
    for (OVTexOptRowController* row : mRows)
        row->update();
}

void OVTexturesOptions::showPopUp(int tag, int value)
{
    QComboBox* box = popUp(tag);
    // A value that no item carries gives index -1 and a blank box. Its currentData() then reads as
    // 0, which refreshOpacity() takes as Decal and refreshArea() as Fill Face.
    box->setCurrentIndex(box->findData(value));
}

void OVTexturesOptions::refreshOpacity()
{
    OVSlider* opacity = control(Tag::kTexOpacity);
    const int blend = popUp(Tag::kTexBlendMode)->currentData().toInt();
    // Opacity can be edited for blend values 1 to 3, that is Modulate, Blend Colour and Blend, but
    // not for Decal (0) or Replace (4). An enabled pop-up also implies a valid object, face and
    // unit, which the read below needs.
    const bool enabled = popUp(Tag::kTexBlendMode)->isEnabled() && blend >= 1 && blend <= 3;
    if (enabled)
        opacity->setFloatValue(TextureArithmetic::shownValue(
            Tag::kTexOpacity, object()->GetTextureParameterOfFaceOfTexture(Tag::kTexOpacity, mFace, mUnit)));
    opacity->setControlEnabled(enabled);
}

void OVTexturesOptions::refreshArea()
{
    // The pop-up is enabled only while there is an object, a face and a unit, so its state stands
    // in for testing them again. Fill value 0 covers the whole face and locks the four area
    // controls, though their values are still shown.
    const bool enabled = popUp(Tag::kTexFillMode)->isEnabled();
    const bool fillsFace = popUp(Tag::kTexFillMode)->currentData().toInt() == 0;
    for (int tag : kTextureAreaTags) {
        OVSlider* area = control(tag);
        if (enabled)
            area->setFloatValue(
                TextureArithmetic::shownValue(tag, object()->GetTextureParameterOfFaceOfTexture(tag, mFace, mUnit)));
        area->setControlEnabled(enabled && !fillsFace);
        // The whole face stays readable while the fill keeps it.
        if (enabled && fillsFace)
            area->field()->setText(QString::number(area->floatValue()));
    }
}

void OVTexturesOptions::UpdateMapAreaOutletsWithCurrentTexture()
{
    const ZTGLObject* shown = object();
    if (!isVisible() || !shown || mFace < 0 || mUnit < 0)
        return;
    // Only the offsets, scales and rotation are shown again; selection, pop-ups and enabled states
    // stay as they are. That makes this a lighter step than a full refresh when nothing but the
    // area has changed.
    for (int tag : {Tag::kTexMapX, Tag::kTexMapY, Tag::kTexMapWidth, Tag::kTexMapHeight, Tag::kTexAngle})
        control(tag)->setFloatValue(
            TextureArithmetic::shownValue(tag, shown->GetTextureParameterOfFaceOfTexture(tag, mFace, mUnit)));
}

void OVTexturesOptions::SetWindowTitle()
{
    QString sprite;
    QString face;
    if (gSpritesSelectedSprite)
        sprite = QStringLiteral(" - %1: %2")
                     .arg(tr("Sprite"), VisibleText::name(gSpritesSelectedSprite->spriteName()));
    if (mFace >= 0 && object())
        face =
            QStringLiteral(" - %1: %2").arg(tr("Face"), VisibleText::name(object()->GetSurfaceName(mFace)));
    // Both parts go in through one call to arg(), which fills the two places in a single pass.
    // With chained calls, a sprite name containing %2 would itself be replaced by the face part. A
    // sprite Cube with face Top gives "Texture Options - Sprite: Cube - Face: Top".
    setWindowTitle(tr("Texture Options%1%2").arg(sprite, face));
}

void OVTexturesOptions::SetSourceKindField(int kind)
{
    switch (kind) {
    case 0:
        mSourceKind->setText(tr("None"));
        break;
    case 1:
        mSourceKind->setText(tr("Image"));
        break;
    case 2:
        mSourceKind->setText(tr("Movie"));
        break;
    default:
        mSourceKind->clear();
        break;
    }
}

void OVTexturesOptions::SetCastSelectedFace(int face, int unit)
{
    ZTGLObject* shown = object();
    if (!shown)
        return;
    // Stored as given, without a range check; the two refresh methods are what turn an index
    // outside the object into -1. The object is told as well, so its own selected texture agrees
    // with the window's.
    mFace = face;
    mUnit = unit;
    shown->SelectTextureOfFace(unit, face);
}

void OVTexturesOptions::SelectTableViewRow(int row)
{
    if (!editable())
        return;
    // If this changes the selection, the handler set in the constructor refills the controls,
    // using the mUnit stored at that time. Callers that want a certain unit must therefore call
    // SetCastSelectedFace() first.
    mTable->selectRows(row, 1);
}

// ---- Edits ----

void OVTexturesOptions::ChooseColorFace(int tag, const RGBAColor& color)
{
    if (!editable())
        return;
    if (tag == 0)
        TextureOptionsEdits::SetColor(color, choice());
    else
        TextureOptionsEdits::SetBlendColor(color, choice());
    changed();
}

void OVTexturesOptions::ChooseCheckBox(int tag)
{
    if (!editable())
        return;
    // The box has already toggled when clicked arrives, so its state is the new value.
    const float value = checkBox(tag)->isChecked() ? 1.0f : 0.0f;
    const char* name = tag == Tag::kTexOn       ? "Texture On"
                       : tag == Tag::kMovieLoop ? "Texture Movie Loop On"
                                                : "Texture Movie Restart On";
    TextureOptionsEdits::SetTextureParameter(tag, value, choice(), tr(name));
    changed();
}

void OVTexturesOptions::ChoosePopUp(int tag)
{
    if (!editable() || !popUp(tag)->isEnabled())
        return;
    const int value = popUp(tag)->currentData().toInt();
    switch (tag) {
    case Tag::kFaceProjection:
        TextureOptionsEdits::SetSurfaceParameter(tag, float(value), choice(),
                                                 tr("Change Texture Projection"));
        break;
    case Tag::kTexProjection:
        TextureOptionsEdits::SetTextureParameter(tag, float(value), choice(), tr("Change Texture Mode"));
        break;
    case Tag::kTexBlendMode:
        TextureOptionsEdits::SetTextureParameter(tag, float(value), choice(), tr("Change Texture Blend"));
        break;
    case Tag::kTexFillMode:
        TextureOptionsEdits::SetFillMode(value, choice());
        break;
    default:
        // Returns without changed(), as no edit was made.
        return;
    }
    changed();
}

void OVTexturesOptions::commitHRMoviePath()
{
    if (mHRPathAtEditStart.isNull() || mHRPathAtEditStart == mMovieHRPath->text() || !editable()) {
        mHRPathAtEditStart = QString();
        return;
    }
    mHRPathAtEditStart = QString();
    const std::vector<ZTSprite*> sprites = TextureOptionsEdits::targets();
    OVUndoBracket bracket(gUndoObj, sprites, Tag::kAllFaces);
    // A path typed from the root is the user's choice of a file, as in the media options: the export may
    // then open it though it lies outside the document folder, where a path the document gave is refused.
    QString path = mMovieHRPath->text();
    if (path.startsWith(QLatin1Char('/')))
        path = StageDropServices::current().GetChosenAbsolutePathName(path);
    const int changedFaces =
        TextureOptionsEdits::SetValueToSprite(TextureOptionsEdits::kHRMoviePath, 0.0f, path, choice());
    bracket.commit(changedFaces > 0 ? tr("Set Texture Parameters") : QString());
    changed();
}

void OVTexturesOptions::resetControls(const std::vector<int>& tags, const QString& actionName)
{
    // endEdit() uses this name and the mSent flag that valueChanged() sets, so a reset becomes one
    // named undo step when it runs between beginEdit() and endEdit(), however many sliders it
    // covers.
    mEditName = actionName;
    for (int tag : tags) {
        OVSlider* slider = control(tag);
        // Disabled sliders are left out, so a reset does not write settings that cannot be edited
        // now, such as the area while Fill Face is chosen.
        if (!slider->isEnabled())
            continue;
        // The default must be in the slider before valueChanged() is called, because that method
        // sends whatever the slider holds. The value is the tag's own default, not necessarily
        // zero.
        slider->setFloatValue(TextureArithmetic::defaultValue(tag));
        valueChanged(*slider);
    }
}

void OVTexturesOptions::SetZeroValueToAllSurfaceSliders()
{
    resetControls({std::begin(kSurfaceTags), std::end(kSurfaceTags)}, tr("Set Texture Surface Parameters"));
}

void OVTexturesOptions::SetZeroValueToAllAreaSliders()
{
    resetControls({std::begin(kTextureAreaTags), std::end(kTextureAreaTags)}, tr("Set Texture Parameters"));
}

// ---- The wells' host ----

bool OVTexturesOptions::wellTakesEdits(const OVSurfaceTextureImageView& well) const
{
    const ZTGLObject* shown = object();
    // editable() stands first because it guarantees an object; the tests after it use shown
    // without checking it.
    return editable() && well.faceIndex() < shown->totSurfaces() &&
           well.texIndex() < shown->maxTextureUnits() && shown->CanMapFace(well.faceIndex());
}

void OVTexturesOptions::applyTextureSlot(OVSurfaceTextureImageView& well, const Dict& textureDict,
                                         Arrival arrival)
{
    TextureOptionsEdits::ApplyTextureSlot(textureDict, well.faceIndex(), well.texIndex(),
                                          arrival == Arrival::Paste ? tr("Paste Texture")
                                                                    : tr("Set Texture Source"));
    // The unit is stored before the row is selected: the selection handler refills the controls
    // from mUnit and would otherwise show the unit that was in editing before.
    SetCastSelectedFace(well.faceIndex(), well.texIndex());
    SelectTableViewRow(well.faceIndex());
    changed();
}

void OVTexturesOptions::applyMediaFile(OVSurfaceTextureImageView& well, const QString& storedPath, bool movie,
                                       Arrival arrival)
{
    const std::vector<ZTSprite*> sprites = TextureOptionsEdits::targets();
    // The bracket spans the target sprites and all their faces. It is opened before the change and
    // committed after it, with a name only if at least one unit was set.
    OVUndoBracket bracket(gUndoObj, sprites, Tag::kAllFaces);
    const int set = TextureOptionsEdits::SetMediaFileToCast(storedPath, well.faceIndex(), well.texIndex());
    QString name = tr("Set Texture Source");
    // A pasted movie is named "Paste Texture Movie" and a pasted picture "Paste Texture Image";
    // other arrivals keep "Set Texture Source".
    if (arrival == Arrival::Paste)
        name = movie ? tr("Paste Texture Movie") : tr("Paste Texture Image");
    bracket.commit(set > 0 ? name : QString());
    SetCastSelectedFace(well.faceIndex(), well.texIndex());
    SelectTableViewRow(well.faceIndex());
    changed();
}

void OVTexturesOptions::deleteTexture(OVSurfaceTextureImageView& well)
{
    // A slot naming a file that is missing shows nothing, and is emptied all the same.
    const ZTGLObject* shown = object();
    const TextureSlot* slot = shown ? shown->slot(well.faceIndex(), well.texIndex()) : nullptr;
    if (shown && (!slot || slot->path.isEmpty()))
        return;
    const std::vector<ZTSprite*> sprites = TextureOptionsEdits::targets();
    OVUndoBracket bracket(gUndoObj, sprites, Tag::kAllFaces);
    const int emptied = TextureOptionsEdits::SetMediaFileToCast(QString(), well.faceIndex(), well.texIndex());
    bracket.commit(emptied > 0 ? tr("Delete Texture") : QString());
    well.clearFocus();
    changed();
}

void OVTexturesOptions::wellFocused(OVSurfaceTextureImageView& well)
{
    // Compared before SetCastSelectedFace() overwrites mFace. On the same face only the unit's
    // controls need refilling; another face goes through the table, whose selection handler
    // refills everything.
    const bool sameFace = well.faceIndex() == mFace;
    SetCastSelectedFace(well.faceIndex(), well.texIndex());
    if (sameFace)
        TextureInEditingDidChangeTo(well.texIndex());
    else
        SelectTableViewRow(well.faceIndex());
}

bool OVTexturesOptions::wellInEditing(const OVSurfaceTextureImageView& well) const
{
    return well.faceIndex() == mFace && well.texIndex() == mUnit;
}

// ---- Keys and clicks of the window ----

bool OVTexturesOptions::forwardKey(QKeyEvent& event)
{
    // True means the key is used up. While exporting, each key counts as used and does nothing;
    // otherwise the timeline's handler decides, and without a handler the key goes on to the
    // normal handling.
    return gIsExporting || (mTimelineKeys && mTimelineKeys(event));
}

void OVTexturesOptions::keyPressEvent(QKeyEvent* event)
{
    if (!forwardKey(*event))
        QWidget::keyPressEvent(event);
}

// The face table would take Space and the arrows to move through its rows; here they play and step the
// animation, as everywhere else in the window.
bool OVTexturesOptions::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the key from the table; a key that forwardKey() does not use returns
    // false and still reaches it.
    if (watched == mTable && event->type() == QEvent::KeyPress)
        return forwardKey(*static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

// A click beside the controls commits the number or path being typed.
void OVTexturesOptions::mousePressEvent(QMouseEvent* event)
{
    // Losing the focus makes a QLineEdit emit editingFinished, the signal that leads to the
    // commit.
    if (QWidget* focus = focusWidget(); focus && qobject_cast<QLineEdit*>(focus))
        focus->clearFocus();
    QWidget::mousePressEvent(event);
}

// ---- The value controls' owner ----

bool OVTexturesOptions::acceptsEdits(const OVSlider& control) const
{
    // Surface settings belong to the face alone, so they can be edited without a unit; the other
    // sliders need both.
    return editable() && mFace >= 0 && (isSurfaceTag(control.tag()) || mUnit >= 0);
}

double OVTexturesOptions::startingValue(const OVSlider& control) const
{
    const ZTGLObject* shown = object();
    const int tag = control.tag();
    // With no face, or no unit for a texture setting, there is nothing to read, so the slider's
    // own value is the starting point.
    if (!shown || mFace < 0)
        return control.floatValue();
    if (isSurfaceTag(tag))
        return shown->GetSurfaceParameterOfFace(tag, mFace);
    if (mUnit < 0)
        return control.floatValue();
    // The stored value is converted to the form the slider shows, so that a drag starts from the
    // number on screen.
    return TextureArithmetic::shownValue(tag, shown->GetTextureParameterOfFaceOfTexture(tag, mFace, mUnit));
}

ValueControlArithmetic::Limits OVTexturesOptions::limitsAtPress(const OVSlider& control) const
{
    return TextureArithmetic::limits(control.tag());
}

double OVTexturesOptions::draggedValue(int tag, double base, float d, Qt::KeyboardModifiers modifiers) const
{
    return TextureArithmetic::draggedValue(tag, static_cast<float>(base), d, modifiers);
}

float OVTexturesOptions::stepperIncrement(int tag, Qt::KeyboardModifiers modifiers, bool) const
{
    return TextureArithmetic::factor(tag, modifiers);
}

void OVTexturesOptions::beginEdit(OVSlider&)
{
    // Covers all faces of the target sprites rather than mFace alone, since choice() is read again
    // for each value and the selection or Shift may carry the edit to other faces.
    mBracket = std::make_unique<OVUndoBracket>(gUndoObj, TextureOptionsEdits::targets(), Tag::kAllFaces);
    mSent = false;
    mEditName = tr("Set Texture Parameters");
}

void OVTexturesOptions::valueChanged(OVSlider& control)
{
    // Called for each value during an edit. It does not call changed(), so a drag sends many
    // values while the refresh and the closing of the undo group happen once, in endEdit().
    TextureOptionsEdits::SetValueToSprite(control.tag(), control.floatValue(), QString(), choice());
    mSent = true;
}

void OVTexturesOptions::endEdit(OVSlider&)
{
    // Without an open bracket there is no edit to finish, so a second call does nothing.
    if (!mBracket)
        return;
    // mEditName is the name from beginEdit() unless resetControls() replaced it. If no value was
    // sent, the name is empty and changed() is not called.
    mBracket->commit(mSent ? mEditName : QString());
    // The bracket is released before changed(), which closes the undo group and may refresh the
    // whole window.
    mBracket.reset();
    if (mSent)
        changed();
}

void OVTexturesOptions::doubleClicked(OVSlider& control, bool shift)
{
    const int tag = control.tag();
    // With Shift, a surface slider resets all five surface settings and an area slider all four
    // area settings. Opacity, rotation and movie start belong to neither group and reset alone,
    // with or without Shift.
    if (shift && isSurfaceTag(tag))
        SetZeroValueToAllSurfaceSliders();
    else if (shift && isTextureAreaTag(tag))
        SetZeroValueToAllAreaSliders();
    else
        resetControls({tag}, tr("Set Texture Parameters"));
}
