/*
 * Shows the background's texture settings in a dialog and writes edits straight back to the shared
 * OVBackground. Controls are registered under the background's parameter tags, so one handler of
 * each kind serves them by passing the tag on. Values flow out through ShowBackground, which
 * refills the window, and back through the Choose methods and the value control callbacks. An undo
 * step is created before a change and committed after it. A press on a value control spreads this
 * over beginEdit, valueChanged and endEdit, with the open step and the partner ratio held in
 * between.
 */
#include "Inspector/OVWindowBackgroundOptions.h"

#include "Animation/BackgroundOptionsArithmetic.h"
#include "Animation/InspectorHooks.h"
#include "Animation/PlaybackClock.h"
#include "Inspector/OVSlider.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/MediaTexture.h"
#include "Objects/TextureSlot.h"
#include "Stage/OVBackground.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace BackgroundArithmetic = BackgroundOptionsArithmetic;

namespace {

// SetAreaControls enables these controls only in the two grid fill modes. Every tag listed here
// needs a control from makeAreaBox, because the lookup result is used without a null check.
constexpr int kBackgroundAreaTags[] = {OVBackground::kTagOriginX, OVBackground::kTagOriginY, OVBackground::kTagSizeX,
                             OVBackground::kTagSizeY,   OVBackground::kTagAngle,   OVBackground::kTagTileGap,
                             OVBackground::kTagScaleX,  OVBackground::kTagScaleY};
constexpr int kMovieValueTags[] = {OVBackground::kTagMovieStart, OVBackground::kTagMovieDuration,
                                   OVBackground::kTagMovieVolume};
// The order must match the flags array in SetMovieFields, which pairs the two by index.
constexpr int kMovieCheckTags[] = {OVBackground::kTagMovieLoop, OVBackground::kTagMovieRestart,
                                   OVBackground::kTagMovieLinkDuration};
// The position in this table is the fill mode number stored in the slot, so entries can't be
// reordered freely. The constructor's loop count must grow with the table. The strings are only
// marked for translation here; tr() looks them up when the pop-up is filled.
const char* const kFillModeNames[] = {QT_TRANSLATE_NOOP("OVWindowBackgroundOptions", "Centered"),
                                      QT_TRANSLATE_NOOP("OVWindowBackgroundOptions", "Fit"),
                                      QT_TRANSLATE_NOOP("OVWindowBackgroundOptions", "Fill"),
                                      QT_TRANSLATE_NOOP("OVWindowBackgroundOptions", "Stretch"),
                                      QT_TRANSLATE_NOOP("OVWindowBackgroundOptions", "Tile"),
                                      QT_TRANSLATE_NOOP("OVWindowBackgroundOptions", "Grid"),
                                      QT_TRANSLATE_NOOP("OVWindowBackgroundOptions", "Mirrored Grid")};

// Modes 5 and 6 are Grid and Mirrored Grid in kFillModeNames. Tile, mode 4, does not count as a
// grid.
bool isGridMode(int mode)
{
    return mode == 5 || mode == 6;
}

// This is a range test on tag numbers, so any tag numbered between Origin X and Size Y counts as
// an area tag.
bool isBackgroundAreaTag(int tag)
{
    return tag >= OVBackground::kTagOriginX && tag <= OVBackground::kTagSizeY;
}

} // namespace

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
    // The mode travels as item data, which ShowBackground searches with findData and
    // ChooseFillPopUp reads back.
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
    // The activated signal comes only from a user's choice, not from setCurrentIndex, so
    // refreshing the window doesn't count as an edit.
    connect(mFillPopUp, &QComboBox::activated, this, [this] { ChooseFillPopUp(); });
}

// The controls close their presses while the window still stands.
OVWindowBackgroundOptions::~OVWindowBackgroundOptions()
{
    // The child controls are deleted by the QWidget base destructor, after this class's members
    // are gone. A press ended that late would call back into an owner that no longer has its
    // mPressStep.
    for (const auto& [tag, control] : mValueControls)
        control->EndMouseDown();
}

QWidget* OVWindowBackgroundOptions::makeAreaBox()
{
    auto* box = new QGroupBox(tr("Area"));
    auto* grid = new QGridLayout(box);
    addValueControl(*grid, 0, tr("Origin X"), OVBackground::kTagOriginX);
    addValueControl(*grid, 1, tr("Origin Y"), OVBackground::kTagOriginY);
    addValueControl(*grid, 2, tr("Size X"), OVBackground::kTagSizeX);
    addValueControl(*grid, 3, tr("Size Y"), OVBackground::kTagSizeY);
    // The button spans two rows, so it stands beside both values it locks: rows 2 and 3 here for
    // the sizes, rows 4 and 5 below for the scales.
    addLockButton(*grid, 2, OVBackground::kTagRepetitionsLock);
    addValueControl(*grid, 4, tr("Scale X"), OVBackground::kTagScaleX);
    addValueControl(*grid, 5, tr("Scale Y"), OVBackground::kTagScaleY);
    addLockButton(*grid, 4, OVBackground::kTagScaleLock);
    addValueControl(*grid, 6, tr("Angle"), OVBackground::kTagAngle);
    addValueControl(*grid, 7, tr("Tile Gap"), OVBackground::kTagTileGap);
    addCheckBox(*grid, 8, tr("Gap around the tiles"), OVBackground::kTagTileGapExternal);
    return box;
}

QWidget* OVWindowBackgroundOptions::makeMovieBox()
{
    auto* box = new QGroupBox(tr("Movie"));
    auto* grid = new QGridLayout(box);
    addValueControl(*grid, 0, tr("Start At (s)"), OVBackground::kTagMovieStart);
    addValueControl(*grid, 1, tr("Duration (s)"), OVBackground::kTagMovieDuration);
    addValueControl(*grid, 2, tr("Volume"), OVBackground::kTagMovieVolume);
    addCheckBox(*grid, 3, tr("Loop"), OVBackground::kTagMovieLoop);
    addCheckBox(*grid, 4, tr("Restart when the animation loops"), OVBackground::kTagMovieRestart);
    addCheckBox(*grid, 5, tr("Animation length follows the movie"), OVBackground::kTagMovieLinkDuration);
    // No signal is connected to this field. CloseOptionWindow reads its text and stores it in the
    // background.
    mMovieHRPath = new QLineEdit;
    grid->addWidget(new QLabel(tr("High-resolution movie:")), 6, 0);
    grid->addWidget(mMovieHRPath, 6, 1, 1, 2);
    return box;
}

OVSlider* OVWindowBackgroundOptions::addValueControl(QGridLayout& grid, int row, const QString& title,
                                                     int tag)
{
    OVSlider::Config config;
    config.tag = tag;
    // The control reports presses, value changes and double clicks to this window through the
    // ValueControlOwner methods, which tell the controls apart by tag.
    config.owner = this;
    auto* control = new OVSlider(config);
    // The label beside the strip names it; the strip itself stays bare.
    control->setToolTip(title);
    control->SetMinMax();
    grid.addWidget(new QLabel(title), row, 0);
    grid.addWidget(control->row(), row, 1);
    mValueControls[tag] = control;
    return control;
}

QCheckBox* OVWindowBackgroundOptions::addCheckBox(QGridLayout& grid, int row, const QString& title, int tag)
{
    auto* box = new QCheckBox(title);
    grid.addWidget(box, row, 0, 1, 3);
    mButtons[tag] = box;
    // The clicked signal is not emitted by setChecked, so the display methods can set the box
    // without writing to the background.
    connect(box, &QCheckBox::clicked, this, [this, tag] { ChooseCheckBox(tag); });
    return box;
}

QToolButton* OVWindowBackgroundOptions::addLockButton(QGridLayout& grid, int row, int tag)
{
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setToolTip(tr("Keep the two values proportional"));
    grid.addWidget(button, row, 2, 2, 1);
    mButtons[tag] = button;
    connect(button, &QToolButton::clicked, this, [this, tag] { ChooseCheckBox(tag); });
    return button;
}

// Returns null for an unregistered tag. The display methods don't check for that, so they may only
// use tags added by the two box builders.
OVSlider* OVWindowBackgroundOptions::valueControl(int tag) const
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
    ShowBackground();
    show();
    raise();
    activateWindow();
}

// Refills every control from the background, and leaves the window as it was when there is no
// slot. It runs when the window opens and from the undo step's callback while the window is
// visible.
void OVWindowBackgroundOptions::ShowBackground()
{
    const TextureSlot* slot = mBackground.textureSlot();
    if (!slot)
        return;
    SetSourceKindField();
    {
        const QSignalBlocker blocker(mFillPopUp);
        // A mode missing from the pop-up gives index -1, which leaves nothing selected.
        mFillPopUp->setCurrentIndex(mFillPopUp->findData(slot->fillMode));
    }
    // The slot's own mode is handed back, outside any undo step, before SetAreaControls asks for
    // the fill mode to decide which controls are enabled.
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
    // The step may outlive the window, so the callback holds a QPointer, which turns null when the
    // window is deleted. The stage settings are refreshed even if the window is hidden or gone.
    return BackgroundUndoStep(mBackground, [window = QPointer<OVWindowBackgroundOptions>(this)] {
        if (window && window->isVisible())
            window->ShowBackground();
        InspectorHooks::current().ShowStageSettings();
    });
}

void OVWindowBackgroundOptions::CloseOptionWindow()
{
    // Closing can pass through here more than once, since reject and closeEvent both call it.
    // After the first pass the window is hidden, so the path is not recorded as a second undo
    // step.
    if (!isVisible())
        return;
    // Without a picture there is no movie whose high-resolution path could be kept.
    if (mBackground.textureSlot()) {
        BackgroundUndoStep step = undoStep();
        mBackground.SetMoviePathHR(mMovieHRPath->text());
        step.commit(tr("Set Background High Resolution Movie"));
    }
    hide();
}

void OVWindowBackgroundOptions::SetMovieFields()
{
    // Without a movie the controls are disabled but keep what they last showed.
    const bool movie = mBackground.IsTextureMovie();
    for (int tag : kMovieValueTags) {
        if (movie)
            valueControl(tag)->setFloatValue(mBackground.GetTextureParameter(tag));
        valueControl(tag)->setControlEnabled(movie);
    }
    const BackgroundTextureSlot* slot = mBackground.textureSlot();
    // The slot may be null, in which case all three flags are false. The order is that of
    // kMovieCheckTags.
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
}

void OVWindowBackgroundOptions::SetSourceKindField()
{
    const TextureSlot* slot = mBackground.textureSlot();
    // A slot without a texture counts as kind 0, like no slot at all. A kind other than 0
    // therefore proves that the slot exists, which makes reading its path below valid.
    const int kind = slot && slot->texture ? slot->texture->texKind() : 0;
    mSourceKind->setText(kind == 1 ? tr("Image") : kind == 2 ? tr("Movie") : tr("None"));
    mFileName->setText(kind != 0 ? QFileInfo(slot->path).fileName() : QString());
}

void OVWindowBackgroundOptions::ChooseCheckBox(int tag)
{
    float value = 0.0f;
    // A lock click inverts the flag held by the background, without consulting the button's
    // checked state. The check boxes have already toggled themselves when clicked arrives, so
    // their new state is read from the button.
    if (tag == OVBackground::kTagRepetitionsLock)
        value = mBackground.mRepetitionsLock() ? 0.0f : 1.0f;
    else if (tag == OVBackground::kTagScaleLock)
        value = mBackground.mScaleLock() ? 0.0f : 1.0f;
    else if (QAbstractButton* button = buttonOfTag(tag))
        value = button->isChecked() ? 1.0f : 0.0f;
    BackgroundUndoStep step = undoStep();
    mBackground.SetTextureParameterToValue(tag, value);
    step.commit(tr("Set Background Options"));
    // The lock's icon doesn't change by itself on a click, so it is redrawn here.
    if (tag == OVBackground::kTagRepetitionsLock || tag == OVBackground::kTagScaleLock)
        showLock(tag, value != 0.0f);
}

void OVWindowBackgroundOptions::ChooseFillPopUp()
{
    BackgroundUndoStep step = undoStep();
    mBackground.SetFillMode(mFillPopUp->currentData().toInt());
    step.commit(tr("Change Background Fill"));
    // The new mode may turn the grid on or off, and the area controls are enabled to match.
    SetAreaControls();
    // The stage pane shows the fill mode too.
    InspectorHooks::current().ShowStageSettings();
}

void OVWindowBackgroundOptions::SetZeroValueToAllAreaSliders()
{
    // The four writes of resetArea fall within one step, so a single undo restores the whole area.
    BackgroundUndoStep step = undoStep();
    resetArea();
    step.commit(tr("Set Background Options"));
}

// Zeroes the origin and makes the size whole; the partners of locked pairs are not scaled on the way, so the
// area always ends as the whole quad.
void OVWindowBackgroundOptions::resetArea()
{
    for (int tag : {OVBackground::kTagOriginX, OVBackground::kTagOriginY, OVBackground::kTagSizeX,
                    OVBackground::kTagSizeY}) {
        const float value = BackgroundArithmetic::defaultValue(tag);
        showValue(tag, value);
        mBackground.SetValueToSprite(tag, value, 0.0f);
    }
}

// ---- The value controls' owner ----

bool OVWindowBackgroundOptions::acceptsEdits(const OVSlider&) const
{
    // Edits are refused during an export and while the background has no slot.
    return !gIsExporting && mBackground.textureSlot();
}

double OVWindowBackgroundOptions::startingValue(const OVSlider& control) const
{
    return mBackground.GetTextureParameter(control.tag());
}

ValueControlArithmetic::Limits OVWindowBackgroundOptions::limitsAtPress(const OVSlider& control) const
{
    return BackgroundArithmetic::limits(control.tag());
}

double OVWindowBackgroundOptions::draggedValue(int tag, double base, float d,
                                               Qt::KeyboardModifiers modifiers) const
{
    return BackgroundArithmetic::draggedValue(tag, static_cast<float>(base), d, modifiers);
}

float OVWindowBackgroundOptions::stepperIncrement(int tag, Qt::KeyboardModifiers modifiers, bool) const
{
    // The seconds flag is ignored; the increment depends on the tag and the modifiers alone.
    return BackgroundArithmetic::factor(tag, modifiers);
}

void OVWindowBackgroundOptions::beginEdit(OVSlider& control)
{
    // The step stays open until endEdit, so however many values a drag passes through, they make
    // one undo step.
    mPressStep = std::make_unique<BackgroundUndoStep>(undoStep());
    // The ratio is taken once, before the first change. Every valueChanged of the press uses it,
    // so the partner doesn't drift as both values move.
    gBrotherValueRatio = mBackground.brotherValueRatio(control.tag());
}

void OVWindowBackgroundOptions::valueChanged(OVSlider& control)
{
    // The result is the tag of the partner that was changed along with this value, or 0 if there
    // was none. The partner's control is then updated from the background.
    const int brother = mBackground.SetValueToSprite(control.tag(), control.floatValue(), gBrotherValueRatio);
    if (brother != 0)
        showValue(brother, mBackground.GetTextureParameter(brother));
}

void OVWindowBackgroundOptions::endEdit(OVSlider&)
{
    if (!mPressStep)
        return;
    // Moving the step out empties mPressStep before the commit, so another endEdit finds nothing
    // and can't commit twice.
    std::unique_ptr<BackgroundUndoStep> step = std::move(mPressStep);
    step->commit(tr("Set Background Options"));
}

void OVWindowBackgroundOptions::doubleClicked(OVSlider& control, bool shift)
{
    // With Shift, a double click on any origin or size control resets all four. On other controls
    // Shift makes no difference and only the clicked value returns to its default.
    if (shift && isBackgroundAreaTag(control.tag())) {
        resetArea();
        return;
    }
    // The control has to hold the default first, because valueChanged reads the value from it.
    // Going through valueChanged also lets a locked partner follow.
    control.setFloatValue(BackgroundArithmetic::defaultValue(control.tag()));
    valueChanged(control);
}

// ---- Display ----

void OVWindowBackgroundOptions::SetAreaControls()
{
    // The parameter arrives as a float and is cut to the mode number. In mode 4 the controls are
    // disabled and keep their old numbers; in mode 5 they are refilled and enabled.
    const bool grid = isGridMode(int(mBackground.GetTextureParameter(OVBackground::kTagFillMode)));
    for (int tag : kBackgroundAreaTags) {
        if (grid)
            showValue(tag, mBackground.GetTextureParameter(tag));
        valueControl(tag)->setControlEnabled(grid);
    }
    QAbstractButton* gapExternal = buttonOfTag(OVBackground::kTagTileGapExternal);
    gapExternal->setEnabled(grid);
    // Unlike the values above, this box is refreshed in every mode, even while it is disabled.
    gapExternal->setChecked(mBackground.GetTextureParameter(OVBackground::kTagTileGapExternal) != 0.0f);
    buttonOfTag(OVBackground::kTagRepetitionsLock)->setEnabled(grid);
    buttonOfTag(OVBackground::kTagScaleLock)->setEnabled(grid);
}

void OVWindowBackgroundOptions::showLock(int tag, bool locked)
{
    QAbstractButton* button = buttonOfTag(tag);
    // The icon ending in 0 is the locked chain, the one ending in 1 the unlocked.
    button->setIcon(QIcon(QStringLiteral(":/Stage/icn_chain_%1.png").arg(locked ? 0 : 1)));
    button->setChecked(locked);
}

void OVWindowBackgroundOptions::showValue(int tag, float value)
{
    valueControl(tag)->setFloatValue(value);
}

// ---- Events ----

void OVWindowBackgroundOptions::reject()
{
    // This must come before QDialog::reject, which hides the window: CloseOptionWindow does
    // nothing for a hidden window, and the typed movie path would be lost.
    CloseOptionWindow();
    QDialog::reject();
}

void OVWindowBackgroundOptions::closeEvent(QCloseEvent* event)
{
    CloseOptionWindow();
    QDialog::closeEvent(event);
}

void OVWindowBackgroundOptions::keyPressEvent(QKeyEvent* event)
{
    // Other keys keep their dialog meaning, such as Escape, which leads to reject. Space is
    // consumed here even when an export is running or there is no clock.
    if (event->key() != Qt::Key_Space) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (!gIsExporting && gPlaybackClock)
        gPlaybackClock->PlayStopMovie();
}

// A click beside the controls commits the number or path being typed.
void OVWindowBackgroundOptions::mousePressEvent(QMouseEvent* event)
{
    // Losing the focus makes a QLineEdit emit editingFinished. Other focused widgets keep their
    // focus.
    if (QWidget* focus = focusWidget(); focus && qobject_cast<QLineEdit*>(focus))
        focus->clearFocus();
    QDialog::mousePressEvent(event);
}
