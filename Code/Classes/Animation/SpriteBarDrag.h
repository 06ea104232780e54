#pragma once

#include "Animation/OVUndoBracket.h"
#include "Platform/PropertyList/Value.h"

#include <QString>

#include <memory>
#include <vector>

class ZTSprite;
class ZTSprites;

// The kind of bar drag under way (the tool tips read it): 1 left-edge resize, 2 right-edge resize, 3 move,
// 0 none or an insert drag.
extern int gSpriteDragMode;

// One drag of a sprite's bar on the timeline, from the first move after the press to the release: it moves
// the bars of the pressed sprite (the leader) and of the sprites dragged with it, resizes them at either
// end (scaling their curves in time, or keeping the keys at their frames), or inserts or deletes frames
// inside the leader. Units are the bars view's: x in frames, y in points (rows of 20). Timing stays
// unrounded while dragging. The whole gesture is one undo step, recorded when it ends and only when it
// changed something.
class SpriteBarDrag
{
public:
    enum class Mode
    {
        InsertFrames = 0,
        LeftEdge = 1,
        RightEdge = 2,
        Move = 3
    };

    // The press and the modifiers held at the first drag event.
    struct Start
    {
        int clickX = 0;
        int clickY = 0;
        // Frames per screen point (the zoom factor).
        double framesPerPoint = 1.0;
        // The press was in the middle of the bar with Option held (the insert-frames cursor).
        bool insertCursor = false;
        bool option = false;
        bool control = false;
        bool shift = false;
    };

    // Edge zones are this many screen points wide at each end of a bar.
    static constexpr double kEdgeZonePoints = 10.0;
    static constexpr float kMinimumWidth = 4.0f;
    // Snapping with Command: to another sprite's start or end this near, else to tens.
    static constexpr int kSnapDistance = 3;
    static constexpr int kSnapStep = 10;

    // The mode a press at `offsetInBar` frames from the start of a bar `width` frames long selects.
    static Mode modeFor(double offsetInBar, double width, const Start& start);

    // Nothing is dragged when the leader is locked or an export runs (isActive() answers false).
    SpriteBarDrag(ZTSprites& tree, ZTSprite& leader, const Start& start);
    ~SpriteBarDrag();
    SpriteBarDrag(const SpriteBarDrag&) = delete;
    SpriteBarDrag& operator=(const SpriteBarDrag&) = delete;

    bool isActive() const { return mActive; }
    Mode mode() const { return mMode; }
    bool resamples() const { return mResample; }
    ZTSprite& leader() const { return mLeader; }
    const std::vector<ZTSprite*>& followers() const { return mFollowers; }

    // One step: the pointer at (x, y); Command snaps.
    void dragTo(int x, int y, bool command);
    // The frames being inserted (negative: deleted) as a rectangle's x and width: the click and the count.
    int insertionPoint() const { return mClickX; }
    int insertedFrames() const { return mInserted; }
    // The x the tool tip follows: the moving edge, kept at the pointer's offset in the bar.
    double toolTipX() const;

    // Ends the drag: curves concluded, markers and windows told, the undo step recorded. Answers the
    // action name recorded, or a null string when nothing changed. Later calls do nothing.
    QString finish();
    // Ends the drag without reading its sprites, for when one of them may be going away: what it changed
    // stays, no undo step is recorded and registration works again. Later calls, and finish, do nothing.
    void abandon();

private:
    void collectFollowers(ZTSprites& tree, bool shift);
    void collectSnapCandidates(ZTSprites& tree);
    std::vector<ZTSprite*> dragged() const;
    Dict timingOfDragged() const;
    double snappedEdge(double edge, int y, bool endSide) const;
    ZTSprite* spriteOfRow(int y) const;
    void stepRightEdge(int x, int y, bool command);
    void stepLeftEdge(int x, int y, bool command);
    void stepMove(int x, int y, bool command);
    void stepInsert(int x, bool command);
    void resizeFollowersFromRight(float width, float ratio);
    void resizeFollowersFromLeft(float start, float ratio, float delta);
    void insertIntoFollowers(int from);
    void setPathGranularity(int granularity);
    QString actionName() const;
    void tellWindows(bool startChanged, bool widthChanged);

    ZTSprites& mTree;
    ZTSprite& mLeader;
    bool mActive = false;
    bool mFinished = false;
    Mode mMode = Mode::Move;
    bool mResample = true;
    int mClickX = 0;
    float mX0 = 0.0f;
    float mW0 = 0.0f;
    float mOffL = 0.0f;
    float mOffR = 0.0f;
    double mLo = 0.0;
    double mHi = 0.0;
    int mInserted = 0;
    std::vector<ZTSprite*> mFollowers;
    // Each follower's start, and its width in whole frames, as the drag began.
    std::vector<float> mFollowerStarts;
    std::vector<float> mFollowerWidths;
    std::vector<int> mSnapCandidates;
    // The sprite of every outline row (null for a row without one, and for the leader's row).
    std::vector<ZTSprite*> mRowSprites;
    Dict mTimingBefore;
    std::unique_ptr<OVUndoBracket> mUndo;
};
