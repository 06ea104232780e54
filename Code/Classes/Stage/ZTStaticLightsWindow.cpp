/*
 * Shows the static lights held by mLights and passes the user's edits back to it. The check box,
 * kind menu, colour wells and the add, delete and restore buttons run their edits inside
 * asUndoStep, while the sliders are built directly on mLights, each by its tag. Changes come back
 * through the list-changed handler, which runs reload; a selection made in the table goes to
 * mLights first and then into the fields. mShowingSelection keeps these two directions from
 * triggering each other.
 */
#include "Stage/ZTStaticLightsWindow.h"

#include "Objects/ZTStaticLights.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Stage/OVSliderStaticLights.h"
#include "Stage/OVStepperStaticLights.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/StaticLightColorWell.h"
#include "Stage/StaticLightsTableModel.h"
#include "Stage/StaticLightsUndoStep.h"
#include "Stage/ZTGLView.h"
#include "Stage/ZTStaticLightsField.h"
#include "Stage/ZTStaticLightsTableView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

namespace {

// Shown in the three light wells while there is no selected light.
const RGBAColor kCalibratedWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Tag 0 is no light control: the well of the global ambient.
constexpr int kGlobalAmbientTag = 0;

} // namespace

ZTStaticLightsWindow::ZTStaticLightsWindow(ZTStaticLights& lights, QWidget* parent)
    : QWidget(parent), mLights(lights), mTableModel(new StaticLightsTableModel(lights, this))
{
    setObjectName("staticLightsPanel");
    // One column, as narrow as the inspector: the list, then the selected light.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildTablePane(), 1);
    layout->addWidget(buildLightPane());
    // A list change now runs reload, which touches the table and all the fields, so both panes
    // have to be built before this.
    mLights.setListChangedHandler([this] { reload(); });
    colorGlobalAmbient->setColor(mLights.colorGlobalAmbient());
    showSelection();
    SetAllFields();
}

ZTStaticLightsWindow::~ZTStaticLightsWindow()
{
    // The handler captures this, and mLights is only held by reference and can outlive the window,
    // so the handler must not stay behind.
    mLights.setListChangedHandler(nullptr);
}

void ZTStaticLightsWindow::RefreshStageViews()
{
    for (ZTGLView* view : gGLViews) {
        // The last three entries are null while the stage shows one view.
        if (!view)
            continue;
        view->NeedLightsAgain();
        // update() only schedules a repaint, so several refreshes in a row can end in a single
        // paint.
        view->update();
    }
}

// ---- Building ----

QWidget* ZTStaticLightsWindow::buildTablePane()
{
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    theList = new ZTStaticLightsTableView;
    theList->setObjectName("theList");
    theList->setModel(mTableModel);
    theList->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    theList->horizontalHeader()->setStretchLastSection(true);
    // setModel is what gives the table its selection model, so this connection has to come after
    // it.
    connect(theList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ZTStaticLightsWindow::tableViewSelectionDidChange);
    // After a reset the selection model is connected again. UniqueConnection refuses the duplicate
    // if it is still the same one, so a selection change is not handled twice.
    connect(mTableModel, &QAbstractItemModel::modelReset, this, [this] {
        connect(theList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &ZTStaticLightsWindow::tableViewSelectionDidChange, Qt::UniqueConnection);
    });
    connect(theList, &ZTStaticLightsTableView::deleteRequested, this,
            &ZTStaticLightsWindow::DeleteStaticLight);
    layout->addWidget(theList);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(tr("Add"));
    auto* remove = new QPushButton(tr("Delete"));
    connect(add, &QPushButton::clicked, this, &ZTStaticLightsWindow::AddStaticLight);
    connect(remove, &QPushButton::clicked, this, &ZTStaticLightsWindow::DeleteStaticLight);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    layout->addLayout(buttons);

    auto* defaults = new QHBoxLayout;
    auto* save = new QPushButton(tr("Save as Default"));
    auto* restore = new QPushButton(tr("Restore Defaults"));
    restore->setToolTip(tr("With Alt held, the built-in lights"));
    connect(save, &QPushButton::clicked, this, &ZTStaticLightsWindow::ChooseSaveToDefault);
    // Alt is read at the moment of the click and becomes optionKeyDown.
    connect(restore, &QPushButton::clicked, this, [this] {
        ChooseRestoreDefaultStaticLights(QApplication::keyboardModifiers().testFlag(Qt::AltModifier));
    });
    defaults->addWidget(save);
    defaults->addWidget(restore);
    layout->addLayout(defaults);

    auto* ambientRow = new QHBoxLayout;
    colorGlobalAmbient = new StaticLightColorWell(kGlobalAmbientTag);
    colorGlobalAmbient->setObjectName("colorGlobalAmbient");
    colorGlobalAmbient->setToolTip(tr("Global Ambient Light"));
    // The tag in the signal is dropped here, because the global ambient has its own action; the
    // three light wells share ChooseColor and need the tag.
    connect(colorGlobalAmbient, &StaticLightColorWell::colorChosen, this,
            [this](int, const RGBAColor& color) { ChooseColorGlobalAmbient(color); });
    ambientRow->addWidget(new QLabel(tr("Global ambient:")));
    ambientRow->addWidget(colorGlobalAmbient);
    ambientRow->addStretch();
    layout->addLayout(ambientRow);
    return pane;
}

OVSliderStaticLights* ZTStaticLightsWindow::addSlider(int tag, const QString& title)
{
    auto* slider = new OVSliderStaticLights(mLights, tag, title);
    // SetAllFields and DisableAllFields walk this map, so a slider left out of it would not follow
    // the selection. The tag is the key and has to be unique.
    mSliders[tag] = slider;
    return slider;
}

// Relies on the tags of a triple being consecutive: the first tag is X, plus 1 is Y, plus 2 is Z.
// Each control is told of the other two.
void ZTStaticLightsWindow::linkTriple(int firstTag)
{
    StaticLightValueControl& x = slider(firstTag)->control();
    StaticLightValueControl& y = slider(firstTag + 1)->control();
    StaticLightValueControl& z = slider(firstTag + 2)->control();
    x.setBrothers(&y, &z);
    y.setBrothers(&x, &z);
    z.setBrothers(&x, &y);
}

QWidget* ZTStaticLightsWindow::buildLightPane()
{
    auto* pane = new QWidget;
    auto* grid = new QGridLayout(pane);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(3);
    int row = 0;

    onCheck = new QCheckBox(tr("On"));
    onCheck->setObjectName("onCheck");
    // clicked is sent for the user's clicks and not for setChecked, so SetAllFields can set the
    // box without making an undo step.
    connect(onCheck, &QCheckBox::clicked, this, &ZTStaticLightsWindow::ChooseOn);
    kindPopUp = new QComboBox;
    kindPopUp->setObjectName("kindPopUp");
    kindPopUp->addItem(tr("Sun"), int(ZTStaticLights::kSun));
    kindPopUp->addItem(tr("Bulb"), int(ZTStaticLights::kBulb));
    kindPopUp->addItem(tr("Spot"), int(ZTStaticLights::kSpot));
    // activated is likewise silent when the index is set in code. The kind travels as item data,
    // so ChooseKind does not depend on the order of the entries.
    connect(kindPopUp, &QComboBox::activated, this,
            [this](int index) { ChooseKind(kindPopUp->itemData(index).toInt()); });
    grid->addWidget(onCheck, row, 0, 1, 2);
    grid->addWidget(kindPopUp, row++, 2, 1, 3);

    struct SliderRow
    {
        int tag;
        const char* name;
        QString section;
        QString title;
    };
    // An empty section means that the row continues the group above. "Position" labels the X row,
    // and the Y and Z rows below leave column 0 blank.
    const SliderRow rows[] = {
        {ZTStaticLights::kTagPositionX, "posXSlider", tr("Position"), "X"},
        {ZTStaticLights::kTagPositionX + 1, "posYSlider", QString(), "Y"},
        {ZTStaticLights::kTagPositionX + 2, "posZSlider", QString(), "Z"},
        {ZTStaticLights::kTagTargetX, "tarXSlider", tr("Target"), "X"},
        {ZTStaticLights::kTagTargetX + 1, "tarYSlider", QString(), "Y"},
        {ZTStaticLights::kTagTargetX + 2, "tarZSlider", QString(), "Z"},
        {ZTStaticLights::kTagSpotAngle, "spotAngleSlider", tr("Spot"), tr("Angle")},
        {ZTStaticLights::kTagFocus, "focusSlider", QString(), tr("Focus")},
        {ZTStaticLights::kTagDecayConstant, "decayConstantSlider", tr("Attenuation"), tr("Constant")},
        {ZTStaticLights::kTagDecayLinear, "decayLinearSlider", QString(), tr("Linear")},
        {ZTStaticLights::kTagDecayQuadratic, "decayQuadraticSlider", QString(), tr("Quadratic")},
    };
    for (const SliderRow& entry : rows) {
        OVSliderStaticLights* slider = addSlider(entry.tag, entry.title);
        slider->setObjectName(entry.name);
        if (!entry.section.isEmpty())
            grid->addWidget(new QLabel(entry.section), row, 0);
        grid->addWidget(slider, row, 1);
        grid->addWidget(slider->field(), row, 2);
        // The slider supplies its own field and arrow, which share its row; the increment in this
        // last call moves on to the next one.
        grid->addWidget(slider->arrow(), row++, 3);
    }
    // Linking looks the sliders up by tag, so it has to wait until the loop has made them.
    linkTriple(ZTStaticLights::kTagPositionX);
    linkTriple(ZTStaticLights::kTagTargetX);

    // The entries hold the addresses of the member pointers, so the loop can store each new well
    // in its member. The object names below need those members filled.
    const std::pair<StaticLightColorWell**, std::pair<int, QString>> wells[] = {
        {&colorAmbient, {ZTStaticLights::kTagColorAmbient, tr("Ambient")}},
        {&colorDiffuse, {ZTStaticLights::kTagColorDiffuse, tr("Diffuse")}},
        {&colorSpecular, {ZTStaticLights::kTagColorSpecular, tr("Specular")}},
    };
    grid->addWidget(new QLabel(tr("Colours")), row, 0);
    for (const auto& [well, tagAndTitle] : wells) {
        *well = new StaticLightColorWell(tagAndTitle.first);
        (*well)->setToolTip(tagAndTitle.second);
        connect(*well, &StaticLightColorWell::colorChosen, this, &ZTStaticLightsWindow::ChooseColor);
        grid->addWidget(new QLabel(tagAndTitle.second), row, 1);
        grid->addWidget(*well, row++, 2);
    }
    colorAmbient->setObjectName("colorAmbient");
    colorDiffuse->setObjectName("colorDiffuse");
    colorSpecular->setObjectName("colorSpecular");
    // One row for the check box and menu, eleven sliders and three wells leave row at 15. That
    // empty row takes the spare height, which keeps the controls together at the top.
    grid->setRowStretch(row, 1);
    return pane;
}

// A tag that is none of the three light colours gives the global ambient well, so the result is
// not a sign that the tag was known.
StaticLightColorWell* ZTStaticLightsWindow::colorWell(int tag) const
{
    switch (tag) {
    case ZTStaticLights::kTagColorAmbient:
        return colorAmbient;
    case ZTStaticLights::kTagColorDiffuse:
        return colorDiffuse;
    case ZTStaticLights::kTagColorSpecular:
        return colorSpecular;
    default:
        return colorGlobalAmbient;
    }
}

// ---- Showing the controller ----

void ZTStaticLightsWindow::reload()
{
    // The model is reloaded first because showSelection checks the selected rows against its row
    // count.
    mTableModel->reload();
    showSelection();
    SetAllFields();
    colorGlobalAmbient->setColor(mLights.colorGlobalAmbient());
}

// The table shows the controller's selection; the selection signals it sends meanwhile are its own.
void ZTStaticLightsWindow::showSelection()
{
    // Without this flag, tableViewSelectionDidChange would write the rows shown here back through
    // SetSelectedRows.
    mShowingSelection = true;
    QItemSelection selection;
    // Rows outside the model are skipped: with three lights, rows 0 to 2 can be shown and a row 3
    // is left out.
    for (int row : mLights.selectedRows())
        if (row >= 0 && row < mTableModel->rowCount())
            selection.select(mTableModel->index(row, 0),
                             mTableModel->index(row, mTableModel->columnCount() - 1));
    // ClearAndSelect replaces the earlier selection, so an empty one leaves no row selected.
    theList->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The signal arrives during select(), so the flag can drop as soon as the call returns.
    mShowingSelection = false;
}

void ZTStaticLightsWindow::tableViewSelectionDidChange()
{
    if (mShowingSelection)
        return;
    std::set<int> rows;
    for (const QModelIndex& index : theList->selectionModel()->selectedRows())
        rows.insert(index.row());
    // The controller has to take the rows first, since SetAllFields asks it for the selected
    // light.
    mLights.SetSelectedRows(rows);
    SetAllFields();
}

// The neutral state for no selected light. The sliders are only disabled and get no new value
// here, whereas the check box, menu and wells are reset.
void ZTStaticLightsWindow::DisableAllFields()
{
    onCheck->setEnabled(false);
    onCheck->setChecked(false);
    kindPopUp->setEnabled(false);
    kindPopUp->setCurrentIndex(0);
    for (auto& [tag, slider] : mSliders)
        slider->setEnabled(false);
    for (StaticLightColorWell* well : {colorAmbient, colorDiffuse, colorSpecular}) {
        well->setEnabled(false);
        well->setColor(kCalibratedWhite);
    }
}

void ZTStaticLightsWindow::SetAllFields()
{
    const Dict* light = mLights.GetSelectedLightDict();
    if (!light) {
        DisableAllFields();
        return;
    }
    const int kind = ZTStaticLights::KindOf(*light);
    onCheck->setEnabled(true);
    onCheck->setChecked(light->getBool("on"));
    kindPopUp->setEnabled(true);
    // findData gives -1 for a kind that the menu does not have; the menu then keeps its current
    // entry.
    const int item = kindPopUp->findData(kind);
    if (item >= 0)
        kindPopUp->setCurrentIndex(item);
    // The kind decides which sliders can be used, but the disabled ones are given their values
    // too.
    for (auto& [tag, slider] : mSliders) {
        slider->setEnabled(ZTStaticLights::IsTagEnabledForKind(tag, kind));
        slider->setFloatValue(mLights.GetTimeParameter(tag));
    }
    colorAmbient->setColor(GeometryStrings::colorFromString(light->getString("colorAmbient")));
    colorDiffuse->setColor(GeometryStrings::colorFromString(light->getString("colorDiffuse")));
    colorSpecular->setColor(GeometryStrings::colorFromString(light->getString("colorSpecular")));
    for (StaticLightColorWell* well : {colorAmbient, colorDiffuse, colorSpecular})
        well->setEnabled(true);
}

// ---- Actions ----

template <typename Edit> void ZTStaticLightsWindow::asUndoStep(const QString& actionName, Edit edit)
{
    // The step is made before the edit and committed after it, so that it spans the whole change.
    // The edit runs before this method returns, which is why the callers' lambdas can capture
    // their arguments by reference.
    StaticLightsUndoStep step(mLights);
    edit();
    step.commit(actionName);
}

void ZTStaticLightsWindow::ChooseOn(bool on)
{
    asUndoStep(tr("Change Static Light"), [&] { mLights.ChooseOn(on); });
}

void ZTStaticLightsWindow::ChooseKind(int kind)
{
    asUndoStep(tr("Change Static Light"), [&] { mLights.ChooseKind(kind); });
}

void ZTStaticLightsWindow::ChooseColor(int tag, const RGBAColor& color)
{
    asUndoStep(tr("Change Static Light"), [&] { mLights.ChooseColor(tag, color); });
}

void ZTStaticLightsWindow::ChooseColorGlobalAmbient(const RGBAColor& color)
{
    asUndoStep(tr("Change Ambient Light"), [&] { mLights.ChooseColorGlobalAmbient(color); });
    // Read back from the controller and not taken from the argument, so the well shows the value
    // that is held.
    colorGlobalAmbient->setColor(mLights.colorGlobalAmbient());
}

void ZTStaticLightsWindow::AddStaticLight()
{
    // Nothing is refreshed here; the table relies on the list-changed handler set in the
    // constructor.
    asUndoStep(tr("Add Static Light"), [&] { mLights.AddStaticLight(); });
}

// Both the Delete button and the table's delete key end here, so they give the same undo step.
void ZTStaticLightsWindow::DeleteStaticLight()
{
    asUndoStep(tr("Delete Static Light"), [&] { mLights.DeleteStaticLight(); });
}

void ZTStaticLightsWindow::ChooseSaveToDefault()
{
    // With no preferences there is nowhere to keep the defaults. Saving is not an undo step, as it
    // writes to the preferences and not through asUndoStep.
    if (!gStagePreferences)
        return;
    mLights.ChooseSaveToDefault(*gStagePreferences);
    // The save function is optional; without it the defaults are handed to gStagePreferences and
    // nothing more is done here.
    if (gSaveStagePreferences)
        gSaveStagePreferences();
}

void ZTStaticLightsWindow::ChooseRestoreDefaultStaticLights(bool optionKeyDown)
{
    // An empty Dict stands in when there are no preferences, so the controller still gets a valid
    // reference. It lives until the edit has run, because asUndoStep calls the edit at once.
    const Dict noPreferences;
    const Dict& preferences = gStagePreferences ? *gStagePreferences : noPreferences;
    asUndoStep(tr("Restore Default Static Lights"),
               [&] { mLights.ChooseRestoreDefaultStaticLights(preferences, optionKeyDown); });
}
