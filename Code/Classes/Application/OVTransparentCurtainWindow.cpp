/*
 * Builds the button grid of one palette and paints the backdrop behind it. The buttons are made
 * once, in the constructor; prepareButtons resets them before each showing.
 */
#include "Application/OVTransparentCurtainWindow.h"

#include "Application/OVCurtainButton.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPainter>

namespace {

constexpr int kMargin = 8;
constexpr int kCornerRadius = 8;

} // namespace

OVTransparentCurtainWindow::OVTransparentCurtainWindow(ObjectPalettes::Palette palette,
                                                       OVTransparentCurtain& curtain)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    // Without this the corners outside the rounded backdrop would not be see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // Showing the palette leaves the activation with the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    grid->setSpacing(4);
    int index = 0;
    for (const ObjectPalettes::Entry& entry : ObjectPalettes::entries(palette)) {
        auto* button = new OVCurtainButton(
            entry.tag, QCoreApplication::translate("ObjectPalettes", entry.title), curtain, this);
        // Fills row by row: with four columns, index 5 goes to row 1, column 1, counted from zero.
        grid->addWidget(button, index / ObjectPalettes::kColumns, index % ObjectPalettes::kColumns);
        mButtons.push_back(button);
        ++index;
    }
}

void OVTransparentCurtainWindow::prepareButtons(const std::function<bool(int tag)>& available)
{
    for (OVCurtainButton* button : mButtons) {
        button->mouseExited();
        // An inert button stays enabled and its tag is never passed to the availability test.
        button->setEnabled(button->tag() == ObjectPalettes::kInertButton || available(button->tag()));
    }
}

void OVTransparentCurtainWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 30, 200));
    painter.drawRoundedRect(rect(), kCornerRadius, kCornerRadius);
}
