/*
 * A button that paints itself through its style sheet and opens a modal colour dialog on a click.
 * Only an accepted choice emits the signal; setColor alone stays silent, so code can refresh the
 * well without causing a report.
 */
#include "Stage/StaticLightColorWell.h"

#include <QColorDialog>

StaticLightColorWell::StaticLightColorWell(int tag, QWidget* parent) : QPushButton(parent), mTag(tag)
{
    setFixedWidth(48);
    setColor(mColor);
    connect(this, &QPushButton::clicked, this, &StaticLightColorWell::chooseColor);
}

void StaticLightColorWell::setColor(const RGBAColor& color)
{
    mColor = color;
    // Alpha stays in mColor but is not shown.
    const QColor shown = QColor::fromRgbF(color.r, color.g, color.b);
    setStyleSheet(QStringLiteral("background-color: %1").arg(shown.name(QColor::HexRgb)));
}

void StaticLightColorWell::chooseColor()
{
    const QColor start = QColor::fromRgbF(mColor.r, mColor.g, mColor.b, mColor.a);
    const QColor chosen = QColorDialog::getColor(start, this, toolTip(), QColorDialog::ShowAlphaChannel);
    // Cancelling yields an invalid colour.
    if (!chosen.isValid())
        return;
    const QColor rgb = chosen.toRgb();
    const RGBAColor color{float(rgb.redF()), float(rgb.greenF()), float(rgb.blueF()), float(rgb.alphaF())};
    setColor(color);
    Q_EMIT colorChosen(mTag, color);
}
