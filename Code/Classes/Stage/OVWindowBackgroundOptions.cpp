/*
 * Edits the stage background in a non-modal dialog whose controls are registered and found by
 * background tag. User input is written to mBackground between the creation and the commit of a
 * BackgroundUndoStep; in the other direction ShowBackground copies the slot and its parameters
 * into the controls. Such fills must not count as input, so they run under signal blockers or
 * mFilling, or use signals that only the user triggers. The area controls are enabled in the two
 * grid modes, the movie controls for a movie texture. The high-resolution path is written when the
 * window closes, not while it is typed.
 */
#include "Stage/OVWindowBackgroundOptions.h"

#include "Animation/InspectorHooks.h"

#include "Objects/MediaTexture.h"
#include "Objects/TextureSlot.h"
#include "Stage/OVBackground.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// SetAreaControls uses what valueControl returns for these tags without a null check, so each tag
// needs its addValueControl call in makeAreaBox.
constexpr int kAreaTags[] = {OVBackground::kTagOriginX, OVBackground::kTagOriginY, OVBackground::kTagSizeX,
                             OVBackground::kTagSizeY,   OVBackground::kTagAngle,   OVBackground::kTagTileGap,
                             OVBackground::kTagScaleX,  OVBackground::kTagScaleY};
constexpr int kMovieValueTags[] = {OVBackground::kTagMovieStart, OVBackground::kTagMovieDuration,
                                   OVBackground::kTagMovieVolume};
// Keep the order of the flags array in SetMovieFields, which pairs the two by position.
constexpr int kMovieCheckTags[] = {OVBackground::kTagMovieLoop, OVBackground::kTagMovieRestart,
                                   OVBackground::kTagMovieLinkDuration};
// The position is the fill mode, stored as item data: Tile is 4, Grid is 5. QT_TRANSLATE_NOOP only
// marks the texts; tr() translates them when the popup is filled.
const char* const kFillModeNames[] = {QT_TRANSLATE_NOOP("OVWindowBackgroundOptions", "Centered"),
                                      QT_TRANSLATE_NOOP("OVWindowBackgroundOptions", "Fit"),
                                      QT_TRANSLATE_NOOP("OVWindowBackgroundOptions", "Fill"),
                                      QT_TRANSLATE_NOOP("OVWindowBackgroundOptions", "Stretch"),
                                      QT_TRANSLATE_NOOP("OVWindowBackgroundOptions", "Tile"),
                                      QT_TRANSLATE_NOOP("OVWindowBackgroundOptions", "Grid"),
                                      QT_TRANSLATE_NOOP("OVWindowBackgroundOptions", "Mirrored Grid")};

// Positions 5 and 6 of kFillModeNames; a reordering there must be followed here.
bool isGridMode(int mode)
{
    return mode == 5 || mode == 6;
}

} // namespace

// Builds the controls without the background's values; ShowBackground fills them each time the
// window is opened.
OVWindowBackgroundOptions::OVWindowBackgroundOptions(OVBackground& background, QWidget* parent)
    : QDialog(parent), mBackground(background)
{
    setWindowTitle(tr("Background Options"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* source = new QGridLayout;
    mSourceKind = new QLabel;
    mFileName = new QLabel;
    mFillPopUp = new QComboBox;
    for (int mode = 0; mode < 7; ++mode)
        mFillPopUp->addItem(tr(kFillModeNames[mode]), mode);
    source->addWidget(new QLabel(tr("Source:")), 0, 0);
    source->addWidget(mSourceKind, 0, 1);
    source->addWidget(mFileName, 0, 2);
    source->addWidget(new QLabel(tr("Fill:")), 1, 0);
    source->addWidget(mFillPopUp, 1, 1, 1, 2);
    layout->addLayout(source);
    layout->addWidget(makeAreaBox());
    layout->addWidget(makeMovieBox());
    // activated comes from a choice by the user, not from setCurrentIndex, so a fill from code
    // opens no undo step.
    connect(mFillPopUp, &QComboBox::activated, this, [this] { ChooseFillPopUp(); });
}

QWidget* OVWindowBackgroundOptions::makeAreaBox()
{
    auto* box = new QGroupBox(tr("Area"));
    auto* grid = new QGridLayout(box);
    addValueControl(*grid, 0, tr("Origin X"), OVBackground::kTagOriginX, -100, 100, 3);
    addValueControl(*grid, 1, tr("Origin Y"), OVBackground::kTagOriginY, -100, 100, 3);
    addValueControl(*grid, 2, tr("Size X"), OVBackground::kTagSizeX, 0, OVBackground::kMaxTileRepeat, 3);
    addValueControl(*grid, 3, tr("Size Y"), OVBackground::kTagSizeY, 0, OVBackground::kMaxTileRepeat, 3);
    // The lock stands in column 2 and spans rows 2 and 3, beside the pair it links.
    addLockButton(*grid, 2, OVBackground::kTagRepetitionsLock);
    addValueControl(*grid, 4, tr("Scale X"), OVBackground::kTagScaleX, -100, 100, 3);
    addValueControl(*grid, 5, tr("Scale Y"), OVBackground::kTagScaleY, -100, 100, 3);
    addLockButton(*grid, 4, OVBackground::kTagScaleLock);
    addValueControl(*grid, 6, tr("Angle"), OVBackground::kTagAngle, -360, 360, 1);
    addValueControl(*grid, 7, tr("Tile Gap"), OVBackground::kTagTileGap, 0, 1, 3);
    addCheckBox(*grid, 8, tr("Gap around the tiles"), OVBackground::kTagTileGapExternal);
    return box;
}

QWidget* OVWindowBackgroundOptions::makeMovieBox()
{
    auto* box = new QGroupBox(tr("Movie"));
    auto* grid = new QGridLayout(box);
    // 86400 seconds are 24 hours; the spin box clamps anything longer.
    addValueControl(*grid, 0, tr("Start At (s)"), OVBackground::kTagMovieStart, 0, 86400, 2);
    addValueControl(*grid, 1, tr("Duration (s)"), OVBackground::kTagMovieDuration, 0, 86400, 2);
    addValueControl(*grid, 2, tr("Volume"), OVBackground::kTagMovieVolume, 0, 255, 0);
    addCheckBox(*grid, 3, tr("Loop"), OVBackground::kTagMovieLoop);
    addCheckBox(*grid, 4, tr("Restart when the animation loops"), OVBackground::kTagMovieRestart);
    addCheckBox(*grid, 5, tr("Animation length follows the movie"), OVBackground::kTagMovieLinkDuration);
    mMovieHRPath = new QLineEdit;
    grid->addWidget(new QLabel(tr("High-resolution movie:")), 6, 0);
    grid->addWidget(mMovieHRPath, 6, 1, 1, 2);
    return box;
}

// Adds a labelled spin box and registers it under its tag. Tags must be unique: a second call with
// the same one would replace the entry, and valueControl would no longer find the first box.
QDoubleSpinBox* OVWindowBackgroundOptions::addValueControl(QGridLayout& grid, int row, const QString& title,
                                                           int tag, double minimum, double maximum,
                                                           int decimals)
{
    auto* control = new QDoubleSpinBox;
    control->setRange(minimum, maximum);
    control->setDecimals(decimals);
    // Whole-number controls step by 1, all others by 0.1 regardless of their decimals: a scale
    // goes from 1.000 to 1.100.
    control->setSingleStep(decimals == 0 ? 1.0 : 0.1);
    // Typing 125 reports one value when the edit is finished, not 1, 12 and 125, so it makes one
    // undo step instead of three.
    control->setKeyboardTracking(false);
    grid.addWidget(new QLabel(title), row, 0);
    grid.addWidget(control, row, 1);
    mValueControls[tag] = control;
    // Double clicks in the number land on the inner line edit, not on the spin box, so the filter
    // has to watch the edit.
    if (QLineEdit* edit = control->findChild<QLineEdit*>())
        edit->installEventFilter(this);
    // SetMovieFields sets values with signals on; mFilling keeps them from being written back as
    // edits with undo steps.
    connect(control, &QDoubleSpinBox::valueChanged, this, [this, tag](double value) {
        if (!mFilling)
            SetValueToSprite(tag, float(value));
    });
    return control;
}

QCheckBox* OVWindowBackgroundOptions::addCheckBox(QGridLayout& grid, int row, const QString& title, int tag)
{
    auto* box = new QCheckBox(title);
    grid.addWidget(box, row, 0, 1, 3);
    mButtons[tag] = box;
    // clicked is not emitted by setChecked, so showing a state does not come back here as an edit.
    connect(box, &QCheckBox::clicked, this, [this, tag] { ChooseCheckBox(tag); });
    return box;
}

QToolButton* OVWindowBackgroundOptions::addLockButton(QGridLayout& grid, int row, int tag)
{
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setToolTip(tr("Keep the two values proportional"));
    // Two rows high and one column wide; row is the upper one of the pair.
    grid.addWidget(button, row, 2, 2, 1);
    mButtons[tag] = button;
    connect(button, &QToolButton::clicked, this, [this, tag] { ChooseCheckBox(tag); });
    return button;
}

// Null for a tag without a spin box; the check boxes and locks are kept apart in mButtons.
QDoubleSpinBox* OVWindowBackgroundOptions::valueControl(int tag) const
{
    const auto found = mValueControls.find(tag);
    return found == mValueControls.end() ? nullptr : found->second;
}

QAbstractButton* OVWindowBackgroundOptions::buttonOfTag(int tag) const
{
    const auto found = mButtons.find(tag);
    return found == mButtons.end() ? nullptr : found->second;
}

// ---- Operations ----

void OVWindowBackgroundOptions::OpenOptionWindow()
{
    if (!mBackground.textureSlot())
        return;
    // The controls are filled before the window appears, so it does not show the values of an
    // earlier opening.
    ShowBackground();
    show();
    raise();
    activateWindow();
}

void OVWindowBackgroundOptions::ShowBackground()
{
    const TextureSlot* slot = mBackground.textureSlot();
    if (!slot)
        return;
    SetSourceKindField();
    {
        const QSignalBlocker blocker(mFillPopUp);
        // The mode is looked up by item data, not by position; an unknown mode gives -1, which
        // leaves the popup without a selection.
        mFillPopUp->setCurrentIndex(mFillPopUp->findData(slot->fillMode));
    }
    mBackground.SetFillMode(slot->fillMode);
    SetAreaControls();
    mBackground.SetTextureParameterToValue(OVBackground::kTagRepetitionsLock, mBackground.mRepetitionsLock());
    mBackground.SetTextureParameterToValue(OVBackground::kTagScaleLock, mBackground.mScaleLock());
    showLock(OVBackground::kTagRepetitionsLock, mBackground.mRepetitionsLock());
    showLock(OVBackground::kTagScaleLock, mBackground.mScaleLock());
    SetMovieFields();
}

BackgroundUndoStep OVWindowBackgroundOptions::undoStep()
{
    // The QPointer turns null when the window is destroyed, so the callback may run later than
    // that. A hidden window is skipped, since opening it fills it anyway; the stage settings are
    // refreshed in each case.
    return BackgroundUndoStep(mBackground, [window = QPointer<OVWindowBackgroundOptions>(this)] {
        if (window && window->isVisible())
            window->ShowBackground();
        InspectorHooks::current().ShowStageSettings();
    });
}

void OVWindowBackgroundOptions::CloseOptionWindow()
{
    // reject and closeEvent both come through here, and hiding below makes a second pass return at
    // once, so one closing commits the path once.
    if (!isVisible() || !mBackground.textureSlot())
        return;
    BackgroundUndoStep step = undoStep();
    mBackground.SetMoviePathHR(mMovieHRPath->text());
    step.commit(tr("Set Background High Resolution Movie"));
    hide();
}

void OVWindowBackgroundOptions::SetMovieFields()
{
    const bool movie = mBackground.IsTextureMovie();
    // Holds off SetValueToSprite while the spin boxes are filled. It must be reset on the way out,
    // or later user input would be dropped.
    mFilling = true;
    for (int tag : kMovieValueTags) {
        valueControl(tag)->setEnabled(movie);
        // Without a movie the controls are only disabled and keep their previous values.
        if (movie)
            valueControl(tag)->setValue(mBackground.GetTextureParameter(tag));
    }
    const TextureSlot* slot = mBackground.textureSlot();
    // With no slot all three flags are false; the order is that of kMovieCheckTags.
    const bool flags[] = {slot && slot->loop, slot && slot->restart, slot && slot->linkDuration};
    for (int i = 0; i < 3; ++i) {
        QAbstractButton* box = buttonOfTag(kMovieCheckTags[i]);
        box->setEnabled(movie);
        if (movie)
            box->setChecked(flags[i]);
    }
    mMovieHRPath->setEnabled(movie);
    if (movie)
        mMovieHRPath->setText(mBackground.GetMoviePathHR());
    mFilling = false;
}

void OVWindowBackgroundOptions::SetSourceKindField()
{
    const TextureSlot* slot = mBackground.textureSlot();
    // A missing slot or texture counts as kind 0. The file name below depends on this: a kind
    // other than 0 implies that slot is not null.
    const int kind = slot && slot->texture ? slot->texture->texKind() : 0;
    mSourceKind->setText(kind == 1 ? tr("Image") : kind == 2 ? tr("Movie") : tr("None"));
    mFileName->setText(kind != 0 ? QFileInfo(slot->path).fileName() : QString());
}

void OVWindowBackgroundOptions::ChooseCheckBox(int tag)
{
    float value = 0.0f;
    // The lock buttons are not made checkable, so the new state is the opposite of the
    // background's: locked gives 0, unlocked gives 1. A check box has already flipped when clicked
    // arrives, so its own state is the new value.
    if (tag == OVBackground::kTagRepetitionsLock)
        value = mBackground.mRepetitionsLock() ? 0.0f : 1.0f;
    else if (tag == OVBackground::kTagScaleLock)
        value = mBackground.mScaleLock() ? 0.0f : 1.0f;
    else if (QAbstractButton* button = buttonOfTag(tag))
        value = button->isChecked() ? 1.0f : 0.0f;
    // The step is created before the write and committed after it; every operation here keeps that
    // order.
    BackgroundUndoStep step = undoStep();
    mBackground.SetTextureParameterToValue(tag, value);
    step.commit(tr("Set Background Options"));
    if (tag == OVBackground::kTagRepetitionsLock || tag == OVBackground::kTagScaleLock)
        showLock(tag, value != 0.0f);
}

void OVWindowBackgroundOptions::ChooseFillPopUp()
{
    BackgroundUndoStep step = undoStep();
    mBackground.SetFillMode(mFillPopUp->currentData().toInt());
    step.commit(tr("Change Background Fill"));
    // The new mode decides which area controls are usable: going from Tile (4) to Grid (5) enables
    // them and loads their values, going back disables them.
    SetAreaControls();
}

void OVWindowBackgroundOptions::SetValueToSprite(int tag, float value)
{
    BackgroundUndoStep step = undoStep();
    // The ratio is fetched before the call, while the background still holds the old value. A
    // result other than 0 is used as the tag of the partner whose control needs a refresh.
    const int brother = mBackground.SetValueToSprite(tag, value, mBackground.brotherValueRatio(tag));
    step.commit(tr("Set Background Options"));
    // showValue blocks signals, so the partner's new number does not start another
    // SetValueToSprite and a second undo step.
    if (brother != 0)
        showValue(brother, mBackground.GetTextureParameter(brother));
}

// Zeroes the origin and makes the size whole; the partners of locked pairs are not scaled on the way, so the
// area always ends as the whole quad.
void OVWindowBackgroundOptions::SetZeroValueToAllAreaSliders()
{
    const std::pair<int, float> values[] = {{OVBackground::kTagOriginX, 0.0f},
                                            {OVBackground::kTagOriginY, 0.0f},
                                            {OVBackground::kTagSizeX, 1.0f},
                                            {OVBackground::kTagSizeY, 1.0f}};
    // One step spans all four writes, so a single undo takes back the whole reset.
    BackgroundUndoStep step = undoStep();
    for (const auto& [tag, value] : values) {
        showValue(tag, value);
        mBackground.SetValueToSprite(tag, value, 0.0f);
    }
    step.commit(tr("Set Background Options"));
}

// ---- Display ----

void OVWindowBackgroundOptions::SetAreaControls()
{
    // The mode is asked from the background, not from the popup, so callers must set it there
    // first.
    const bool grid = isGridMode(int(mBackground.GetTextureParameter(OVBackground::kTagFillMode)));
    for (int tag : kAreaTags) {
        valueControl(tag)->setEnabled(grid);
        // Outside the grid modes the spin boxes keep the numbers last shown.
        if (grid)
            showValue(tag, mBackground.GetTextureParameter(tag));
    }
    QAbstractButton* gapExternal = buttonOfTag(OVBackground::kTagTileGapExternal);
    gapExternal->setEnabled(grid);
    // Unlike the spin boxes, this box shows the stored state in every mode, even while it is
    // disabled.
    gapExternal->setChecked(mBackground.GetTextureParameter(OVBackground::kTagTileGapExternal) != 0.0f);
    buttonOfTag(OVBackground::kTagRepetitionsLock)->setEnabled(grid);
    buttonOfTag(OVBackground::kTagScaleLock)->setEnabled(grid);
}

// Image 0 is the locked chain and image 1 the open one, the reverse of the parameter's 1 for
// locked. The icon carries the state for the user.
void OVWindowBackgroundOptions::showLock(int tag, bool locked)
{
    QAbstractButton* button = buttonOfTag(tag);
    button->setIcon(QIcon(QStringLiteral(":/Stage/icn_chain_%1.png").arg(locked ? 0 : 1)));
    button->setChecked(locked);
}

void OVWindowBackgroundOptions::showValue(int tag, float value)
{
    QDoubleSpinBox* control = valueControl(tag);
    // Blocked signals make this display only. The spin box clamps and rounds to its decimals, so
    // an origin of 150 shows as 100 while the background keeps 150.
    const QSignalBlocker blocker(control);
    control->setValue(value);
}

// ---- Events ----

void OVWindowBackgroundOptions::reject()
{
    // Escape arrives here without a close event, so the path has to be committed here too.
    CloseOptionWindow();
    QDialog::reject();
}

void OVWindowBackgroundOptions::closeEvent(QCloseEvent* event)
{
    // Runs before the base class, which calls reject for a dialog that is still visible; after a
    // successful CloseOptionWindow it is already hidden.
    CloseOptionWindow();
    QDialog::closeEvent(event);
}

// A Shift double click in an origin or size control puts the whole texture back on the quad.
bool OVWindowBackgroundOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier)) {
        for (int tag : {OVBackground::kTagOriginX, OVBackground::kTagOriginY, OVBackground::kTagSizeX,
                        OVBackground::kTagSizeY}) {
            // watched is the inner line edit, so its parent is compared with the spin box. A Shift
            // double click in Angle matches none of the four tags and goes on as usual.
            if (watched->parent() == valueControl(tag)) {
                SetZeroValueToAllAreaSliders();
                // Swallows the event, so the line edit does not also select the word under the
                // pointer.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
