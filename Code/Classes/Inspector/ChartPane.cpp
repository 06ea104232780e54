/*
 * Shows and edits the bar chart that is selected. showSelection reads the state of the global
 * selected sprite into the widgets, and the user's clicks go through ChartDataCommands and then
 * back to showSelection, so the widgets are filled from the chart and not from the click. The data
 * table works on mData, which is told whether a chart is selected.
 */
#include "Inspector/ChartPane.h"

#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Inspector/OVChartDataTableView.h"
#include "ObjectKinds/ChartDataCommands.h"
#include "ObjectKinds/ZTGLChart.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

// The table is built from mData, so mData must stay declared before mTable: members are
// initialised in the order of their declaration.
ChartPane::ChartPane(QWidget* parent)
    : QWidget(parent), mData(this), mShape(new QComboBox(this)),
      mTable(new OVChartDataTableView(mData, this)), mBarLabels(new QCheckBox(tr("Bar Labels"), this)),
      mCaptions(new QCheckBox(tr("Key Frame Labels"), this))
{
    setObjectName("chartPane");
    const std::pair<int, const char*> shapes[] = {{kCastKindCube, "Cubes"},
                                                  {kCastKindCylinder, "Cylinders"},
                                                  {kCastKindTube, "Tubes"},
                                                  {kCastKindPie, "Pies"},
                                                  {kCastKindCone, "Cones"}};
    // The kind travels as item data, so the shapes can be reordered without touching the code that
    // reads or selects them.
    for (const auto& [kind, title] : shapes)
        mShape->addItem(tr(title), kind);
    auto* caption = new QLabel(tr("Chart"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto* form = new QFormLayout;
    form->addRow(tr("Bars"), mShape);
    form->addRow(QString(), mBarLabels);
    form->addRow(QString(), mCaptions);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(caption);
    layout->addLayout(form);
    layout->addWidget(mTable, 1);
    mTable->setMinimumHeight(160);
    // QComboBox::activated and QCheckBox::clicked come from the user alone. The setCurrentIndex
    // and setChecked calls in showSelection therefore do not start a command.
    connect(mShape, &QComboBox::activated, this, [this] { chooseShape(); });
    // The bar labels' box speaks for the key-frame labels too; theirs speaks only for them.
    connect(mBarLabels, &QCheckBox::clicked, this, [this](bool on) {
        // This first call already refreshes the boxes through showSelection; the second still uses
        // the value of the click, so both folders get the same state.
        switchLabels(QStringLiteral("folder_barLabels"), on);
        switchLabels(QStringLiteral("folder_KFLabels"), on);
    });
    connect(mCaptions, &QCheckBox::clicked, this,
            [this](bool on) { switchLabels(QStringLiteral("folder_KFLabels"), on); });
    // Sets the first state, which hides the pane when no chart is selected.
    showSelection();
}

void ChartPane::showSelection()
{
    const ZTGLChart* chart = ChartDataCommands::chartOf(gSpritesSelectedSprite);
    setVisible(chart != nullptr);
    mData.SelectChart(chart != nullptr);
    // findData gives -1 for a kind that is not in the list; the lower bound of 0 then shows the
    // first entry, Cubes.
    if (chart)
        mShape->setCurrentIndex(std::max(mShape->findData(ZTGLChart::barKindOf(chart->objectsKind())), 0));
    // A locked chart still shows its shape but does not let it be changed.
    mShape->setEnabled(chart && !gSpritesSelectedSprite->GetLocked());
    showSwitch(mBarLabels, QStringLiteral("folder_barLabels"));
    showSwitch(mCaptions, QStringLiteral("folder_KFLabels"));
}

void ChartPane::showSwitch(QCheckBox* box, const QString& element)
{
    const ZTTreeNode* folder =
        gSpritesSelectedSprite ? ChartDataCommands::labelFolder(*gSpritesSelectedSprite, element) : nullptr;
    // Without a label folder for this element the box is both disabled and unchecked.
    box->setEnabled(folder != nullptr);
    box->setChecked(folder && folder->onOff());
}

void ChartPane::switchLabels(const QString& element, bool on)
{
    // No label is switched during an export, under a modal dialog or without a selected sprite.
    if (gIsExporting || QApplication::activeModalWidget() || !gSpritesSelectedSprite)
        return;
    ChartDataCommands::SetLabelsOn(*gSpritesSelectedSprite, element, on);
    showSelection();
}

void ChartPane::chooseShape()
{
    if (gIsExporting || QApplication::activeModalWidget() || !gSpritesSelectedSprite)
        return;
    // The current item's data is the cast kind stored by the constructor.
    ChartDataCommands::SetChartObjectKind(*gSpritesSelectedSprite, mShape->currentData().toInt());
    showSelection();
}
