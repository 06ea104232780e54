/*
 * Runs Qt's own file dialog modally with a spin box added to its grid, and hands back the chosen
 * path and the typed radius from that one showing.
 */
#include "Application/RevolveImportPanel.h"

#include "Platform/System/NameOnlyFileIconProvider.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

QString RevolveImportPanel::run(QWidget* parent, const QString& title, float& radius)
{
    QFileDialog dialog(parent, title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QApplication::translate("RevolveImportPanel", "SVG drawings (*.svg *.SVG)"));
    // The platform's own panel takes no extra field.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(NameOnlyFileIconProvider::shared());
    auto* field = new QDoubleSpinBox(&dialog);
    field->setRange(0.0, 100000.0);
    field->setDecimals(2);
    field->setValue(0.0);
    field->setObjectName(QStringLiteral("revolveRadius"));
    // The row number is taken before the label goes in, because adding the label makes rowCount()
    // grow and the field would land one row lower.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(QApplication::translate("RevolveImportPanel", "Radius:"), &dialog), row,
                        0);
        grid->addWidget(field, row, 1);
    }
    // A cancelled panel returns before the radius is written, so the caller's variable keeps its
    // value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    radius = float(field->value());
    return dialog.selectedFiles().constFirst();
}
