#pragma once

#include <QSplitterHandle>

class OVBrowserSplitView;

// The divider of the browser's split view, drawing the file name 7 points below its top and the information
// line 22 points below it, both centred.
class OVBrowserSplitHandle : public QSplitterHandle
{
    Q_OBJECT

public:
    explicit OVBrowserSplitHandle(OVBrowserSplitView& splitView);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OVBrowserSplitView& mSplitView;
};
