#pragma once

#include "Animation/OVUndoBracket.h"

#include <QString>

#include <vector>

class ZTSprite;

// The undo bracket of a pane command: opened on the selected sprites with the command's tag (which decides
// whether the sprites or chosen keys of their objects are snapshotted), counting the sprites the command
// changes, and closed with the singular name when one changed, the plural name when several did, and with
// nothing when none did. A bracket left without `close` records nothing.
class PaneCommandBracket
{
public:
    explicit PaneCommandBracket(int tag);
    PaneCommandBracket(int tag, const std::vector<ZTSprite*>& sprites);

    void count() { ++mChanged; }
    int changed() const { return mChanged; }
    // Registers the step; answers whether one was recorded.
    bool close(const QString& singular, const QString& plural);

private:
    OVUndoBracket mBracket;
    int mChanged = 0;
};
