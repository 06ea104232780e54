#pragma once

#include <QGroupBox>

// A box that paints the window background under itself, so that it stays opaque over whatever lies behind.
class ZTNonTrasparentButtonView : public QGroupBox
{
    Q_OBJECT

public:
    explicit ZTNonTrasparentButtonView(QWidget* parent = nullptr);
};
