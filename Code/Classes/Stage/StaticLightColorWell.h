#pragma once

#include "Platform/Geometry/RGBAColor.h"

#include <QPushButton>

// A colour well of the static lights window: shows its colour and, when clicked, lets the user choose
// another (with alpha); a choice is reported once, when the dialog is accepted.
class StaticLightColorWell : public QPushButton
{
    Q_OBJECT

public:
    StaticLightColorWell(int tag, QWidget* parent = nullptr);

    int tag() const { return mTag; }
    const RGBAColor& color() const { return mColor; }
    void setColor(const RGBAColor& color);

Q_SIGNALS:
    void colorChosen(int tag, const RGBAColor& color);

private:
    void chooseColor();

    int mTag;
    RGBAColor mColor{1.0f, 1.0f, 1.0f, 1.0f};
};
