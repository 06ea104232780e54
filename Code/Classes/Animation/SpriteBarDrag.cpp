/*
 * Carries a bar drag from press to release. The constructor picks the mode, collects the dragged
 * sprites, records their starting timing, opens the undo bracket and prepares the curves. dragTo
 * then runs one step method per mode, and finish concludes the curves, commits the undo step and
 * tells the windows. Steps compute starts and widths from the values recorded at the press, not
 * from the previous step, so rounding does not build up. Either finish or abandon ends the drag,
 * once, and resets the shared gSpriteDragMode.
 */
#include "Animation/SpriteBarDrag.h"

#include "Animation/InspectorHooks.h"
#include "Animation/OVUndo.h"
#include "Animation/SpriteSelection.h"
#include "Animation/SpriteTreeViews.h"
#include "Animation/TimelineHooks.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

int gSpriteDragMode = 0;

namespace {

// A path sprite recomputes its path at this coarser step while its bar is dragged.
constexpr int kDragGranularity = 10;

QString spriteBarDragText(const char* text)
{
    return QCoreApplication::translate("SpriteBarDrag", text);
}

float truncatedBarValue(double value)
{
    return static_cast<float>(std::trunc(value));
}

float tensTowardZero(double value)
{
    // Cuts rather than rounds: 49 gives 40 and -49 gives -40.
    return static_cast<float>(std::trunc(value / SpriteBarDrag::kSnapStep) * SpriteBarDrag::kSnapStep);
}

float end(const ZTSprite& sprite)
{
    return sprite.start() + sprite.duration();
}

} // namespace

SpriteBarDrag::Mode SpriteBarDrag::modeFor(double offsetInBar, double width, const Start& start)
{
    // The zone keeps its size on screen: at 2 frames per point, 10 points cover 20 frames.
    const double zone = kEdgeZonePoints * start.framesPerPoint;
    if (start.control)
        return Mode::RightEdge;
    // The left edge is tested first, so it wins where the zones of a short bar overlap: with width
    // 15 and zone 10, offsets 0 to 10 resize the left edge and the rest up to 15 the right.
    if (offsetInBar >= 0.0 && offsetInBar <= zone)
        return Mode::LeftEdge;
    if (offsetInBar <= width && offsetInBar > width - zone)
        return Mode::RightEdge;
    return start.insertCursor ? Mode::InsertFrames : Mode::Move;
}

SpriteBarDrag::SpriteBarDrag(ZTSprites& tree, ZTSprite& leader, const Start& start)
    : mTree(tree), mLeader(leader), mActive(!gIsExporting && !leader.GetLocked())
{
    if (!mActive)
        return;
    mClickX = start.clickX;
    mX0 = leader.start();
    mW0 = leader.duration();
    // The click's distances to both ends keep the grabbed edge from jumping to the pointer. A
    // click at 130 on a bar from 100 to 150 gives mOffL 30 and mOffR 20.
    mOffL = float(mClickX) - mX0;
    mOffR = mX0 + mW0 - float(mClickX);
    mMode = modeFor(mOffL, mW0, start);
    mResample = !start.option && mMode != Mode::InsertFrames;
    // Rows keep their index even without a usable sprite, because spriteOfRow finds them by y. The
    // leader's row is null so that the bar cannot snap to itself.
    for (ZTTreeNode* node : tree.outlineRows())
        mRowSprites.push_back(node->sprite() == &leader ? nullptr : node->sprite());
    collectSnapCandidates(tree);
    collectFollowers(tree, start.shift);
    float minStart = mX0;
    for (const ZTSprite* follower : mFollowers)
        minStart = std::min(minStart, follower->start());
    // The pointer position at which the earliest dragged start reaches frame 0: with the click at
    // 130 and the earliest start at 40 it is 90, a move of -40.
    mLo = mMode == Mode::InsertFrames ? double(mX0) : double(mClickX) - minStart;
    // The pointer position at which a left-edge resize leaves the minimum width: 30 + 100 + 50 - 4
    // = 176 puts the start at 146, with the end still at 150.
    mHi = double(mOffL) + mX0 + mW0 - kMinimumWidth;
    // Taken after the followers are known and before anything changes, since finish compares
    // against it.
    mTimingBefore = timingOfDragged();
    mUndo = std::make_unique<OVUndoBracket>(gUndoObj, dragged());
    // A move changes no lengths, so it needs neither curve preparation nor coarser paths. finish
    // undoes both under the same condition.
    if (mMode != Mode::Move) {
        for (ZTSprite* sprite : dragged())
            sprite->PrepareBezierResample();
        setPathGranularity(kDragGranularity);
    }
    gSpriteDragMode = mMode == Mode::InsertFrames ? 0 : int(mMode);
}

SpriteBarDrag::~SpriteBarDrag()
{
    // Does nothing after finish or abandon. Otherwise the drag is committed here, so the dragged
    // sprites must still exist.
    finish();
}

void SpriteBarDrag::collectSnapCandidates(ZTSprites& tree)
{
    for (const ZTSprite* sprite : tree.CollectVisibleSprites()) {
        if (sprite == &mLeader)
            continue;
        mSnapCandidates.push_back(sprite->startFrame());
        mSnapCandidates.push_back(int(end(*sprite)));
    }
}

void SpriteBarDrag::collectFollowers(ZTSprites& tree, bool shift)
{
    for (ZTSprite* selected : gMultiSelectedSprites) {
        const bool folder = selected->mSpriteKind() == kCastKindGroup && !shift;
        const std::vector<ZTSprite*> candidates =
            folder ? tree.MeAndMyDescendentSprites(selected) : std::vector<ZTSprite*>{selected};
        for (ZTSprite* sprite : candidates) {
            // A child selected along with its folder turns up twice; it must be listed once, or an
            // insert step would shift its keys twice.
            if (sprite == &mLeader || sprite->GetLocked() ||
                std::find(mFollowers.begin(), mFollowers.end(), sprite) != mFollowers.end())
                continue;
            // The three lists are read by the same index and must grow together. Starts keep their
            // fraction, widths do not.
            mFollowers.push_back(sprite);
            mFollowerStarts.push_back(sprite->start());
            mFollowerWidths.push_back(truncatedBarValue(sprite->duration()));
        }
    }
}

std::vector<ZTSprite*> SpriteBarDrag::dragged() const
{
    std::vector<ZTSprite*> sprites{&mLeader};
    sprites.insert(sprites.end(), mFollowers.begin(), mFollowers.end());
    return sprites;
}

Dict SpriteBarDrag::timingOfDragged() const
{
    Dict timing;
    int index = 0;
    // Keys are positions in the dragged list, which stays fixed after construction, so two
    // snapshots can be compared directly.
    for (const ZTSprite* sprite : dragged())
        timing.set(QString::number(index++), sprite->GetUndoSpriteDict());
    return timing;
}

void SpriteBarDrag::setPathGranularity(int granularity)
{
    for (ZTSprite* sprite : dragged()) {
        if (sprite->mSpriteKind() == kCastKindPath)
            sprite->UpdatePathTimeCodeLength(granularity);
    }
}

// ---- Steps ----

ZTSprite* SpriteBarDrag::spriteOfRow(int y) const
{
    // Tested before dividing, because -5 / 20 is 0 and would pick the first row.
    if (y < 0)
        return nullptr;
    const size_t row = size_t(y / int(ZTSprites::kRowHeight));
    return row < mRowSprites.size() ? mRowSprites[row] : nullptr;
}

double SpriteBarDrag::snappedEdge(double edge, int y, bool endSide) const
{
    // A sprite under the pointer's row wins at any distance; the candidates and the tens are tried
    // only without one.
    if (const ZTSprite* other = spriteOfRow(y))
        return endSide ? end(*other) : other->start();
    // The first candidate in range is taken, in the order collected.
    for (const int candidate : mSnapCandidates) {
        if (edge - kSnapDistance <= candidate && candidate <= edge + kSnapDistance)
            return candidate;
    }
    return tensTowardZero(edge);
}

void SpriteBarDrag::dragTo(int x, int y, bool command)
{
    if (!mActive || mFinished)
        return;
    switch (mMode) {
    case Mode::RightEdge:
        stepRightEdge(x, y, command);
        break;
    case Mode::LeftEdge:
        stepLeftEdge(x, y, command);
        break;
    case Mode::Move:
        stepMove(x, y, command);
        break;
    case Mode::InsertFrames:
        stepInsert(x, command);
        break;
    }
    SpriteTreeViews::current().RedrawBars();
    // The timing fields belong to the selected sprite, which need not be the one being dragged.
    if (&mLeader == gSpritesSelectedSprite) {
        InspectorHooks& inspector = InspectorHooks::current();
        inspector.SetTimingFieldTo(ZTSprite::kTagStart, mLeader.start());
        inspector.SetTimingFieldTo(ZTSprite::kTagEnd, end(mLeader));
        inspector.SetTimingFieldTo(ZTSprite::kTagDuration, mLeader.duration());
    }
    SpriteTreeViews::current().ActiveParameterOutlets_UpdateToCurrentTime();
}

void SpriteBarDrag::stepRightEdge(int x, int y, bool command)
{
    double edge = double(x) + mOffR;
    if (command)
        edge = snappedEdge(edge, y, true);
    const float width = std::max(kMinimumWidth, float(edge - mX0));
    // A bar that started with no width has no scale, so its curves keep ratio 1 instead of
    // dividing by zero.
    const float ratio = mW0 > 0.0f ? width / mW0 : 1.0f;
    mLeader.SetBarDuration(width);
    if (mResample)
        mLeader.ResampleBeziers(ratio);
    else
        mLeader.MakeParametersCodeDurationChanged();
    resizeFollowersFromRight(width, ratio);
}

void SpriteBarDrag::resizeFollowersFromRight(float width, float ratio)
{
    // With the leader going from 100-150 to 100-175 the ratio is 1.5. A follower at 120 with width
    // 40 then goes to 130 with width 60 when resampling; otherwise it stays at 120 and gains the
    // same 25 frames, giving 65.
    for (size_t i = 0; i < mFollowers.size(); ++i) {
        ZTSprite& follower = *mFollowers[i];
        const float offset = truncatedBarValue(mFollowerStarts[i] - mX0);
        const float followerWidth = mFollowerWidths[i];
        if (mResample) {
            follower.SetBarStart(mX0 + offset * ratio);
            follower.SetBarDuration(truncatedBarValue(std::max(kMinimumWidth, followerWidth * ratio)));
            follower.ResampleBeziers(ratio);
        } else {
            follower.SetBarDuration(std::max(kMinimumWidth, truncatedBarValue(followerWidth + width - mW0)));
            follower.MakeParametersCodeDurationChanged();
        }
    }
}

void SpriteBarDrag::stepLeftEdge(int x, int y, bool command)
{
    double edge = double(x) - mOffL;
    if (command)
        edge = snappedEdge(edge, y, false);
    // The lower limit is applied last and wins if the two cross. With the click at 130, a pointer
    // at 140 gives delta 10, start 110, width 40 and ratio 0.8, so the end stays at 150.
    const double pointer = std::max(std::min(edge + mOffL, mHi), mLo);
    const float delta = float(pointer - mClickX);
    const float width = std::max(kMinimumWidth, mW0 - delta);
    const float start = float(pointer) - mOffL;
    const float ratio = mW0 > 0.0f ? width / mW0 : 1.0f;
    mLeader.SetBarStart(start);
    mLeader.SetBarDuration(width);
    // Without resampling the curves shift by the whole width change since the press, -10 in that
    // example, which offsets the later start and keeps the keys at their frames.
    if (mResample)
        mLeader.ResampleBeziers(ratio);
    else
        mLeader.TranslateBeziersXY(width - mW0, 0.0f);
    resizeFollowersFromLeft(start, ratio, delta);
}

void SpriteBarDrag::resizeFollowersFromLeft(float start, float ratio, float delta)
{
    // In the same example a follower at 120 with width 40 goes to 126 with width 32 when
    // resampling. Otherwise it goes to 130 with width 30, and its end stays at 160.
    for (size_t i = 0; i < mFollowers.size(); ++i) {
        ZTSprite& follower = *mFollowers[i];
        const float offset = truncatedBarValue(mFollowerStarts[i] - mX0);
        const float followerWidth = mFollowerWidths[i];
        if (mResample) {
            follower.SetBarDuration(truncatedBarValue(std::max(kMinimumWidth, followerWidth * ratio)));
            follower.SetBarStart(start + offset * ratio);
            follower.ResampleBeziers(ratio);
        } else {
            const float width = truncatedBarValue(std::max(kMinimumWidth, followerWidth - delta));
            follower.SetBarStart(mX0 + offset + delta);
            follower.SetBarDuration(width);
            follower.TranslateBeziersXY(width - followerWidth, 0.0f);
        }
    }
}

void SpriteBarDrag::stepMove(int x, int y, bool command)
{
    double edge = double(x) - mOffL;
    if (command)
        edge = snappedEdge(edge, y, false);
    // Only the left is bounded, by the earliest sprite of the group, so all keep their spacing
    // when it reaches frame 0.
    const double pointer = std::max(edge + mOffL, mLo);
    const float start = float(pointer) - mOffL;
    const float moved = start - mX0;
    for (size_t i = 0; i < mFollowers.size(); ++i) {
        mFollowers[i]->SetBarStart(mFollowerStarts[i] + moved);
        mFollowers[i]->ResetSpriteTime();
    }
    mLeader.SetBarStart(start);
    mLeader.ResetSpriteTime();
}

void SpriteBarDrag::stepInsert(int x, bool command)
{
    // The count of frames follows the pointer's travel from the click; Command cuts that count to
    // tens, not the edge position.
    int inserted = int(std::trunc(double(x) - mClickX));
    if (command)
        inserted = int(tensTowardZero(inserted));
    // A deletion cannot reach past the leader's start: with the click at 130 and the start at 100
    // it stops at -30, whatever the snapping gave.
    if (x < mClickX && x < mX0)
        inserted = int(std::trunc(mX0 - float(mClickX)));
    mInserted = inserted;
    const float width = std::max(kMinimumWidth, mW0 + float(inserted));
    mLeader.SetBarDuration(width);
    mLeader.MakeParametersCodeDurationChanged();
    // A deletion starts at its first removed frame: 12 frames back from 130 is 118. The count
    // passed next comes from the real width change, which the minimum width can limit: 33 - 30 is
    // held at 4, so the keys shift by -29.
    const int from = inserted < 0 ? mClickX + inserted : mClickX;
    mLeader.ShiftAllKeyFramesFromLocalTimeInsertedFrames(from, int(std::trunc(width - mW0)));
    insertIntoFollowers(from);
}

// Followers after the insertion point move; one that spans it, or whose end a deletion cuts, changes its
// length; any other stays as the drag found it.
void SpriteBarDrag::insertIntoFollowers(int from)
{
    const int count = int(std::trunc(mLeader.duration() - mW0));
    const float click = float(mClickX);
    for (size_t i = 0; i < mFollowers.size(); ++i) {
        ZTSprite& follower = *mFollowers[i];
        // Rebuilt from the whole-frame offset to the leader, to match the truncated width when
        // finding the follower's end.
        const float start = mX0 + truncatedBarValue(mFollowerStarts[i] - mX0);
        const float width = mFollowerWidths[i];
        const float followerEnd = start + width;
        if (start >= click) {
            follower.SetBarStart(mFollowerStarts[i] + float(mInserted));
            follower.ResetSpriteTime();
            continue;
        }
        float newWidth = width;
        int shift = 0;
        // Spans the click: with 10 frames inserted at 130, a bar from 120 to 160 grows from 40 to
        // 50.
        if (followerEnd >= click) {
            newWidth = width + float(mInserted);
            // True only for deletions. Removing 20 frames before 130 cuts a bar from 90 to 120 at
            // 110, leaving width 20. A bar starting inside the removed frames gets a negative
            // width here, which the minimum replaces.
            shift = count;
        } else if (followerEnd > click + float(mInserted)) {
            newWidth = click + float(mInserted) - start;
            shift = count;
        }
        follower.SetBarDuration(std::max(kMinimumWidth, newWidth));
        follower.MakeParametersCodeDurationChanged();
        follower.ShiftAllKeyFramesFromLocalTimeInsertedFrames(from, shift);
    }
}

double SpriteBarDrag::toolTipX() const
{
    if (mMode == Mode::Move || mMode == Mode::LeftEdge)
        return mLeader.start() + mOffL;
    // With the end at 150 and mOffR 20 this is 130, the click itself; it follows the edge when
    // snapping or the minimum width holds it away from the pointer.
    return end(mLeader) - mOffR;
}

// ---- End ----

QString SpriteBarDrag::actionName() const
{
    switch (mMode) {
    case Mode::Move:
        return spriteBarDragText("Move Sprite");
    case Mode::InsertFrames:
        if (int(std::trunc(mLeader.duration() - mW0)) != 0)
            return spriteBarDragText(mInserted < 0 ? "Delete Frames" : "Insert Frames");
        return spriteBarDragText("Resize Sprite");
    default:
        return spriteBarDragText("Resize Sprite");
    }
}

QString SpriteBarDrag::finish()
{
    if (!mActive || mFinished)
        return {};
    mFinished = true;
    gSpriteDragMode = 0;
    if (mMode != Mode::Move) {
        // Full path detail comes back before the curves are concluded and before the timing is
        // compared.
        setPathGranularity(1);
        for (ZTSprite* sprite : dragged()) {
            sprite->ConcludeBezierResample();
            // Insert steps have already done this for each sprite they resized.
            if (mMode != Mode::InsertFrames)
                sprite->MakeParametersCodeDurationChanged();
        }
    }
    const bool startChanged = mLeader.start() != mX0;
    const bool widthChanged = mLeader.duration() != mW0;
    if (widthChanged)
        mLeader.CollectKeyFrameMarkerLocations();
    // All dragged sprites are compared, so a follower's change counts even if the leader ended
    // where it began.
    const QString name = timingOfDragged() == mTimingBefore ? QString() : actionName();
    mUndo->commit(name);
    tellWindows(startChanged, widthChanged);
    return name;
}

void SpriteBarDrag::abandon()
{
    if (!mActive || mFinished)
        return;
    // Set so that the destructor's call to finish returns before it uses a sprite.
    mFinished = true;
    gSpriteDragMode = 0;
    mUndo.reset();
}

void SpriteBarDrag::tellWindows(bool startChanged, bool widthChanged)
{
    TimelineHooks& timeline = TimelineHooks::current();
    timeline.spriteBarChanged(mLeader);
    // These refreshes depend on the leader's timing alone; the bar notice above and the outlet
    // update below happen either way.
    if (startChanged || widthChanged) {
        timeline.RefreshKeyFramesMarkersInRulerView();
        SpriteSelection::SetTimeMarkerToStartSelectedSprite();
        timeline.SetContentsWithSelectedSprite();
        if (gSpritesSelectedSprite)
            gSpritesSelectedSprite->MakeParametersCode();
    }
    SpriteTreeViews::current().ActiveParameterOutlets_UpdateToCurrentTime();
}
