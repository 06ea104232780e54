#include "Stage/OVDigitImageView.h"

OVDigitImageView::OVDigitImageView(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setScaledContents(false);
}
