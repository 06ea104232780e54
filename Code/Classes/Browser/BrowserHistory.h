#pragma once

#include <QString>
#include <QStringList>

// The folders the browser showed, in the order they were opened, with the position of the one shown. Going
// back and forward moves the position only; opening a folder after going back drops the forward part.
class BrowserHistory
{
public:
    // Drops every folder after the position, appends the folder and moves there.
    void open(const QString& folder);
    // Moves by `step` (negative: back); false, and no move, with fewer than two folders or outside them.
    bool move(int step);

    bool isEmpty() const { return mFolders.isEmpty(); }
    QString current() const { return mIndex >= 0 ? mFolders.at(mIndex) : QString(); }
    int index() const { return mIndex; }
    const QStringList& folders() const { return mFolders; }

private:
    QStringList mFolders;
    int mIndex = -1;
};
