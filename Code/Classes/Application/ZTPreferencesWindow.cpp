/*
 * Puts the application settings into a dialog and hands the user's choices to
 * PreferencesWindowSettings. Opening the window loads a Values record into the controls; OK and
 * Cancel both gather the controls into such a record and pass it on with their own tag. The
 * selection colour and the wire-frame width are also reported as soon as they change. The loaded
 * record is kept as the base for the gathered one, so values without a matching control state
 * survive.
 */
#include "Application/ZTPreferencesWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr double kMinimumLineWidth = 0.1;
constexpr double kMaximumLineWidth = 10.0;
constexpr double kLineWidthStep = 0.1;

QColor toQColor(const RGBAColor& color)
{
    return QColor::fromRgbF(color.r, color.g, color.b, color.a);
}

// A QColor can hold another colour model, such as HSV, so it is converted before its components
// are read.
RGBAColor toRGBAColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return RGBAColor{rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

// The tag becomes the button's id in the group, and that id is the number loaded from and returned
// to the settings. The group does not own the button; the layout's widget does once the layout is
// installed.
QRadioButton* addRadio(QButtonGroup* group, QLayout* layout, const QString& title, int tag)
{
    auto* button = new QRadioButton(title);
    group->addButton(button, tag);
    layout->addWidget(button);
    return button;
}

} // namespace

ZTPreferencesWindow::ZTPreferencesWindow(PreferencesWindowSettings& settings, QWidget* parent)
    : QDialog(parent), mSettings(settings)
{
    setWindowTitle(tr("Preferences"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildGeneralBox());
    layout->addWidget(buildImportExportBox());
    layout->addWidget(buildUpdatesBox());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // accept and reject are virtual, so these connections reach the overrides below, which report
    // to the settings before closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // This must follow the three build calls, because it dereferences the control pointers they
    // set.
    nameControls();
}

void ZTPreferencesWindow::nameControls()
{
    // The pairs hold QObject pointers because the radio groups are QButtonGroups, which are not
    // widgets.
    const std::pair<QObject*, const char*> controls[] = {
        {genScrollSpriteDuringPlaybackCheckBox, "genScrollSpriteDuringPlaybackCheckBox"},
        {genSpritesRulerUnits, "genSpritesRulerUnits"},
        {genSelectionColorWell, "genSelectionColorWell"},
        {genWireframeLineWidth, "genWireframeLineWidth"},
        {oImpFileModeCheckBox, "oImpFileModeCheckBox"},
        {oExpSave2DTextAsImageCheckBox, "oExpSave2DTextAsImageCheckBox"},
        {oExpSaveQuickLookPreview, "oExpSaveQuickLookPreview"},
        {updatesFrequencyCheckPopUp, "updatesFrequencyCheckPopUp"},
        {updatesLastCheckDateField, "updatesLastCheckDateField"}};
    for (const auto& [control, name] : controls)
        control->setObjectName(name);
}

QWidget* ZTPreferencesWindow::buildGeneralBox()
{
    auto* box = new QGroupBox(tr("General"));
    auto* form = new QFormLayout(box);

    genScrollSpriteDuringPlaybackCheckBox = new QCheckBox(tr("Scroll the timeline during playback"));
    form->addRow(genScrollSpriteDuringPlaybackCheckBox);

    auto* units = new QHBoxLayout;
    genSpritesRulerUnits = new QButtonGroup(box);
    addRadio(genSpritesRulerUnits, units, tr("Frames"), 0);
    addRadio(genSpritesRulerUnits, units, tr("Seconds"), 1);
    form->addRow(tr("Timeline units:"), units);

    genSelectionColorWell = new QPushButton;
    genSelectionColorWell->setFixedWidth(60);
    connect(genSelectionColorWell, &QPushButton::clicked, this, &ZTPreferencesWindow::pickSelectionColor);
    form->addRow(tr("Selection colour:"), genSelectionColorWell);

    genWireframeLineWidth = new QDoubleSpinBox;
    genWireframeLineWidth->setRange(kMinimumLineWidth, kMaximumLineWidth);
    genWireframeLineWidth->setSingleStep(kLineWidthStep);
    genWireframeLineWidth->setDecimals(2);
    // Each change is sent on at once, without waiting for OK. Typing counts too: entering 2.5 can
    // report 2 first.
    connect(genWireframeLineWidth, &QDoubleSpinBox::valueChanged, this,
            [this](double width) { mSettings.ChooseWireframeLineWidth(static_cast<float>(width)); });
    form->addRow(tr("Wire-frame line width:"), genWireframeLineWidth);
    return box;
}

QWidget* ZTPreferencesWindow::buildImportExportBox()
{
    auto* box = new QGroupBox(tr("Import and export"));
    auto* layout = new QVBoxLayout(box);
    // The ids are the importFileMode values. ZTPreferences::GetFinalPathName brings a file into
    // the document folder only when the preference of that name is 0.
    oImpFileModeCheckBox = new QButtonGroup(box);
    addRadio(oImpFileModeCheckBox, layout, tr("Copy imported files into the animation folder"), 0);
    addRadio(oImpFileModeCheckBox, layout, tr("Use imported files where they are"), 1);
    oExpSave2DTextAsImageCheckBox = new QCheckBox(tr("Save 2D texts as images in sprite files"));
    layout->addWidget(oExpSave2DTextAsImageCheckBox);
    oExpSaveQuickLookPreview = new QCheckBox(tr("Save a preview image with the document"));
    layout->addWidget(oExpSaveQuickLookPreview);
    return box;
}

QWidget* ZTPreferencesWindow::buildUpdatesBox()
{
    auto* box = new QGroupBox(tr("Updates"));
    auto* form = new QFormLayout(box);
    updatesFrequencyCheckPopUp = new QComboBox;
    // The number travels as item data, and both loading and reading use it instead of the row
    // position. Rows can therefore be reordered or translated, but changing a number changes what
    // an already stored setting means.
    const std::pair<QString, int> items[] = {{tr("Never"), 0},          {tr("Every day"), 1},
                                             {tr("Every week"), 2},     {tr("Every month"), 3},
                                             {tr("Every 2 months"), 4}, {tr("Every 3 months"), 5},
                                             {tr("Every 6 months"), 6}};
    for (const auto& [title, tag] : items)
        updatesFrequencyCheckPopUp->addItem(title, tag);
    form->addRow(tr("Check for updates:"), updatesFrequencyCheckPopUp);
    updatesLastCheckDateField = new QLabel;
    form->addRow(tr("Last check:"), updatesLastCheckDateField);
    return box;
}

// The controls are filled before the window appears. Calling this while it is already open reloads
// them, replacing edits not yet confirmed, and brings the window to the front.
void ZTPreferencesWindow::OpenPreferencesWindow()
{
    loadControls(mSettings.OpenPreferencesWindow());
    show();
    raise();
    activateWindow();
}

void ZTPreferencesWindow::loadControls(const PreferencesWindowSettings::Values& values)
{
    mShownValues = values;
    genScrollSpriteDuringPlaybackCheckBox->setChecked(values.scrollSpriteDuringPlayback);
    // A non-zero unit means seconds, whatever its number.
    genSpritesRulerUnits->button(values.spritesRulerUnits != 0 ? 1 : 0)->setChecked(true);
    // This only displays the colour; going through ChooseSelectionColor would report the loaded
    // value as a new choice.
    showSelectionColor(toQColor(values.selectionColor));
    {
        // Showing the stored width is no choice of the user's.
        const QSignalBlocker blocker(genWireframeLineWidth);
        // The spin box clamps to 0.1–10 and rounds to two decimals, and controlValues reads the
        // result back: a stored 0.05 returns as 0.1, and 1.234 as 1.23.
        genWireframeLineWidth->setValue(values.wireframeLineWidth);
    }
    // The group answers null for an id it has no button for, such as 2, so the pointer is tested
    // before use.
    if (QAbstractButton* mode = oImpFileModeCheckBox->button(values.importFileMode))
        mode->setChecked(true);
    oExpSave2DTextAsImageCheckBox->setChecked(values.save2DTextAsImage);
    oExpSaveQuickLookPreview->setChecked(values.saveQuickLookPreview);
    // findData gives -1 for an unlisted frequency, say 9. Index -1 leaves the box blank, which
    // controlValues recognises, and the 9 is kept.
    updatesFrequencyCheckPopUp->setCurrentIndex(
        updatesFrequencyCheckPopUp->findData(values.updatesFrequency));
    updatesLastCheckDateField->setText(
        PreferencesWindowSettings::LastCheckDateText(values.updatesLastCheckDate));
}

PreferencesWindowSettings::Values ZTPreferencesWindow::controlValues() const
{
    // A stored value no control can show (an import mode or frequency of another version) stays as it was
    // unless the user picks another.
    PreferencesWindowSettings::Values values = mShownValues;
    values.scrollSpriteDuringPlayback = genScrollSpriteDuringPlaybackCheckBox->isChecked();
    // Loading has checked one of the two buttons, so this is 0 or 1; a stored unit of 5 is shown
    // as seconds and comes back as 1.
    values.spritesRulerUnits = genSpritesRulerUnits->checkedId();
    // The colour comes from the member, not the button, whose style sheet carries no alpha.
    values.selectionColor = toRGBAColor(mSelectionColor);
    values.wireframeLineWidth = static_cast<float>(genWireframeLineWidth->value());
    if (oImpFileModeCheckBox->checkedId() != -1)
        values.importFileMode = oImpFileModeCheckBox->checkedId();
    values.save2DTextAsImage = oExpSave2DTextAsImageCheckBox->isChecked();
    values.saveQuickLookPreview = oExpSaveQuickLookPreview->isChecked();
    if (updatesFrequencyCheckPopUp->currentIndex() != -1)
        values.updatesFrequency = updatesFrequencyCheckPopUp->currentData().toInt();
    return values;
}

// Shows the colour and passes it to the settings immediately, so it takes effect as a choice
// before OK is pressed.
void ZTPreferencesWindow::ChooseSelectionColor(const QColor& color)
{
    showSelectionColor(color);
    mSettings.ChooseSelectionColor(toRGBAColor(color));
}

void ZTPreferencesWindow::showSelectionColor(const QColor& color)
{
    mSelectionColor = color;
    // HexRgb leaves the alpha out: a half-transparent red is painted as solid #ff0000, while
    // mSelectionColor keeps the transparency for the picker and for controlValues.
    genSelectionColorWell->setStyleSheet(
        QStringLiteral("background-color: %1").arg(color.name(QColor::HexRgb)));
}

void ZTPreferencesWindow::pickSelectionColor()
{
    const QColor color =
        QColorDialog::getColor(mSelectionColor, this, tr("Selection Colour"), QColorDialog::ShowAlphaChannel);
    // A cancelled colour dialog returns an invalid colour; the present one then stays and nothing
    // is reported.
    if (color.isValid())
        ChooseSelectionColor(color);
}

void ZTPreferencesWindow::accept()
{
    mSettings.PreferencesApply(PreferencesWindowSettings::kOKTag, controlValues());
    QDialog::accept();
}

// Escape and the close box arrive here as well as the Cancel button. The settings are told even
// then, since colour and width changes have already been sent to them; the tag is what
// distinguishes this call from the one in accept.
void ZTPreferencesWindow::reject()
{
    mSettings.PreferencesApply(PreferencesWindowSettings::kCancelTag, controlValues());
    QDialog::reject();
}
