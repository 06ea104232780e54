#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class OrthographicZoomUndo;
class OVUndo;
class ZTSprite;

// One value edit in the two phases of the undo model, for an edit that spans several events (a drag, a
// slider): construction memorizes the values (phase 1), `commit` registers the inverse under its action
// name (phase 2). A bracket destroyed without a commit — a gesture that never saw its mouse-up, an early
// return — closes phase 2 with no action name: nothing is recorded and registration is working again.
// The tag chooses the snapshot as the undo model's tag router does; without an undo model nothing happens.
// Another edit recorded meanwhile (a key pressed while the mouse is held: Delete, a nudge) ends phase 1 and
// makes the snapshot stale: the bracket then records nothing and leaves the undo model to the other edit.
class OVUndoBracket
{
public:
    OVUndoBracket(OVUndo* undo, const std::vector<ZTSprite*>& sprites, int tag = 0);
    ~OVUndoBracket();
    OVUndoBracket(const OVUndoBracket&) = delete;
    OVUndoBracket& operator=(const OVUndoBracket&) = delete;

    // An edit that may change the zoom of an orthographic camera among the sprites: the zoom is kept outside
    // the snapshot, and the step the commit records puts it back too. Call it right after construction.
    void alsoKeepOrthographicZooms();
    // A null name records nothing, nor does a stale snapshot. Later commits do nothing. True when it
    // recorded the step.
    bool commit(const QString& actionName);
    bool isOpen() const { return mOpen; }
    // Open, and its snapshot is still the undo model's pending one.
    bool holdsPendingSnapshot() const;

private:
    OVUndo* mUndo;
    int mTag;
    bool mOpen;
    std::uint64_t mSnapshot = 0;
    std::vector<ZTSprite*> mSprites;
    std::unique_ptr<OrthographicZoomUndo> mZooms;
};
