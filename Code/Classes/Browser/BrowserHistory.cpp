/*
 * Opening cuts the list after the position first: from A, B, C at index 0, opening D leaves A, D
 * at index 1.
 */
#include "Browser/BrowserHistory.h"

void BrowserHistory::open(const QString& folder)
{
    while (mFolders.size() > mIndex + 1)
        mFolders.removeLast();
    mFolders << folder;
    mIndex = int(mFolders.size()) - 1;
}

bool BrowserHistory::move(int step)
{
    if (mFolders.size() < 2)
        return false;
    const int target = mIndex + step;
    if (target < 0 || target >= mFolders.size())
        return false;
    mIndex = target;
    return true;
}
