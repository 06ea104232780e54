/*
 * Fills its background with the palette's window colour before painting.
 */
#include "Stage/ZTNonTrasparentButtonView.h"

ZTNonTrasparentButtonView::ZTNonTrasparentButtonView(QWidget* parent) : QGroupBox(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}
