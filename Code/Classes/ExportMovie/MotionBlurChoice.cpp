#include "ExportMovie/MotionBlurChoice.h"

#include <QComboBox>
#include <QCoreApplication>

QComboBox* MotionBlurChoice::make(int subFrames, QWidget* parent)
{
    auto* popUp = new QComboBox(parent);
    popUp->setObjectName("motionBlurPopUp");
    for (const int count : {1, 2, 4, 8}) {
        const QString title = count == 1
                                  ? QCoreApplication::translate("MotionBlurChoice", "None")
                                  : QCoreApplication::translate("MotionBlurChoice", "%1 frames").arg(count);
        popUp->addItem(title, count);
        if (count == subFrames)
            popUp->setCurrentIndex(popUp->count() - 1);
    }
    return popUp;
}

int MotionBlurChoice::subFrames(const QComboBox* popUp)
{
    return popUp->currentData().toInt();
}
