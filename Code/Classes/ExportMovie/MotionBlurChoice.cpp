#include "ExportMovie/MotionBlurChoice.h"

#include <QComboBox>
#include <QCoreApplication>

#include <algorithm>

namespace {

QString titleOf(int count)
{
    return count == 1 ? QCoreApplication::translate("MotionBlurChoice", "None")
                      : QCoreApplication::translate("MotionBlurChoice", "%1 frames").arg(count);
}

} // namespace

QComboBox* MotionBlurChoice::make(int subFrames, QWidget* parent)
{
    auto* popUp = new QComboBox(parent);
    popUp->setObjectName("motionBlurPopUp");
    for (const int count : {1, 2, 4, 8})
        popUp->addItem(titleOf(count), count);
    // A count kept from before that the pop-up does not offer gets an item of its own, in its place, so that
    // the export runs with what the dialog shows.
    if (subFrames > 1 && popUp->findData(subFrames) < 0) {
        int index = 0;
        while (index < popUp->count() && popUp->itemData(index).toInt() < subFrames)
            ++index;
        popUp->insertItem(index, titleOf(subFrames), subFrames);
    }
    popUp->setCurrentIndex(std::max(0, popUp->findData(subFrames)));
    return popUp;
}

int MotionBlurChoice::subFrames(const QComboBox* popUp)
{
    return popUp->currentData().toInt();
}
