#pragma once

#include <QWidget>

class QSpinBox;

// The "from" and "to" fields of an export dialog's frame range. They show the frames of the dialog's choice
// (all frames, the current one, or the range); the range typed or stored is remembered while another choice
// shows its frames, and shown again when the range is chosen again.
class ExportRangeFields : public QWidget
{
    Q_OBJECT

public:
    ExportRangeFields(int from, int to, int endTime, QWidget* parent);

    // With `rangeChosen` the fields take the user and show the range remembered; otherwise they show `from`
    // and `to`, the frames of the other choice, and keep the range as it was.
    void showChoice(bool rangeChosen, int from, int to);
    int from() const;
    int to() const;
    void setTo(int to);

Q_SIGNALS:
    void changed();

private:
    void keepRange();

    QSpinBox* mFrom;
    QSpinBox* mTo;
    bool mRangeChosen = false;
    int mRangeFrom;
    int mRangeTo;
};
