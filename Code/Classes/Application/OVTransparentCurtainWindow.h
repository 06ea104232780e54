#pragma once

#include "Application/ObjectPalettes.h"

#include <QWidget>

#include <functional>
#include <vector>

class OVCurtainButton;
class OVTransparentCurtain;

// The borderless, see-through window of one object palette: a grid of palette buttons on a dark rounded
// backdrop.
class OVTransparentCurtainWindow : public QWidget
{
    Q_OBJECT

public:
    OVTransparentCurtainWindow(ObjectPalettes::Palette palette, OVTransparentCurtain& curtain);

    const std::vector<OVCurtainButton*>& buttons() const { return mButtons; }
    // Every button back to its normal image, enabled when the program can make its object.
    void prepareButtons(const std::function<bool(int tag)>& available);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<OVCurtainButton*> mButtons;
};
