#pragma once

#include <QLabel>

// One digit of the frame counter. Clicks pass through to the counter view beneath.
class OVDigitImageView : public QLabel
{
    Q_OBJECT

public:
    explicit OVDigitImageView(QWidget* parent = nullptr);
};
