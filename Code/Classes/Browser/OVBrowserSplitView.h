#pragma once

#include <QSplitter>
#include <QString>

// The browser's split view: the grid above, the preview below, and between them a divider that shows the
// previewed file's name and its information line. Resizing the browser keeps the preview's height and gives
// the change to the grid.
class OVBrowserSplitView : public QSplitter
{
    Q_OBJECT

public:
    static constexpr int kDividerThickness = 37;

    explicit OVBrowserSplitView(QWidget* parent = nullptr);

    void SetFileNameString(const QString& text);
    void SetInfoString(const QString& text);
    const QString& fileNameString() const { return mFileName; }
    const QString& infoString() const { return mInfo; }

    int topHeight() const;
    // The grid's height, whole; the preview gets the rest below the divider.
    void setTopHeight(int height);

protected:
    QSplitterHandle* createHandle() override;

private:
    QString mFileName;
    QString mInfo;
};
