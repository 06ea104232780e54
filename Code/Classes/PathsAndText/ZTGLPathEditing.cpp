/*
 * Turns mouse gestures into changes of the path's nodes. A press selects a point with the arrow
 * tool or inserts or appends a node with the pen, a drag moves the grabbed point by increments,
 * and the release rebuilds at full granularity after a drag and closes the undo step. Window
 * positions are related to the path through matrices recorded during a picking redraw, so that
 * redraw has to precede hit tests and conversions. The gesture flags carry the state from press to
 * release.
 */
#include "Animation/OVUndo.h"
#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CameraModelView.h"
#include "Objects/VectorMath.h"
#include "PathsAndText/ZTGLPath.h"
#include "Platform/Undo/UndoManager.h"

#include <cmath>

namespace {
// Squared window distance within which a click hits a point (about 7 pixels).
constexpr double kHitDistanceSquared = 50.0;
// The same keys are used to memorize the values and to register the step, so both ends of an undo
// step cover the same data.
const QStringList kUndoKeys{"mPathsArray"};
} // namespace

// ---- Picking ----

void ZTGLPath::pickingRedraw(const ViewContext& view)
{
    mDetectClickOnPoint = true;
    // Cleared first so that a redraw which never reached DrawFaces of this object can be told from
    // one that did. Callers test the flag before they use the matrices.
    mHasPickingMatrices = false;
    if (view.pickingRedraw)
        view.pickingRedraw();
    mDetectClickOnPoint = false;
    mSpriteTime = -1;
}

// The matrices the path is drawn with in the working view: for projecting its points, unprojecting the mouse
// and turning world increments into local ones.
void ZTGLPath::CalculateBasicMatrix()
{
    GetMatrices();
    double objectMatrix[16];
    // Taking the camera's part out of the model-view leaves local to world; its inverse is the
    // matrix that is kept.
    Mat4dMultiply(objectMatrix, GetCameraModelViewInverse(), screenMatrices().modelView);
    Mat4dInvert(objectMatrix, mWorldToLocalMatrix);
    mHasPickingMatrices = true;
}

bool ZTGLPath::spriteTimeInSprite() const
{
    if (!mSprite)
        return false;
    const float local = float(gPlayBackTime) - mSprite->start();
    // Both ends count: a sprite that starts at 10 and lasts 5 accepts times from 10 to 15.
    return local >= 0.0f && local <= mSprite->duration();
}

bool ZTGLPath::hits(const PathVector& point, QPointF window) const
{
    double projected[3];
    Point3DToScreen2D(point.data(), projected);
    const double dx = projected[0] - window.x(), dy = projected[1] - window.y();
    // The comparison is strict: an offset of (7, 0) gives 49 and hits, while (5, 5) gives 50 and
    // misses.
    return dx * dx + dy * dy < kHitDistanceSquared;
}

bool ZTGLPath::SelectPointAt(QPointF point, const ViewContext& view)
{
    if (mNodes.paths().empty())
        return false;
    if (!spriteTimeInSprite()) {
        SelectNode(-1, -1, -1);
        return false;
    }
    pickingRedraw(view);
    if (!mHasPickingMatrices)
        return false;
    const std::vector<PathEntry>& paths = mNodes.paths();
    // Nodes are tested before handles, so a handle lying on a node cannot hide it. Where several
    // nodes are within reach, the lowest path and node index wins.
    for (int p = 0; p < int(paths.size()); ++p)
        for (int i = 0; i < paths[p].nodeCount(); ++i)
            if (hits(paths[p].nodes[i].point, point)) {
                SelectNode(i, p, PathNodeSet::kNodePoint);
                return true;
            }
    const PathNode* selected = mNodes.selectedNode();
    if (selected && hits(selected->control1, point)) {
        SelectNode(mNodes.selectedNodeIndex(), mNodes.selectedPathIndex(), PathNodeSet::kControl1);
        return true;
    }
    const PathNode* brother = mNodes.selectedBrotherNode();
    // This handle belongs to the brother node, yet the selection keeps the selected node's index
    // and marks the grabbed part as the incoming control.
    if (brother && hits(brother->control2, point)) {
        SelectNode(mNodes.selectedNodeIndex(), mNodes.selectedPathIndex(), PathNodeSet::kIncomingControl);
        return true;
    }
    // A miss clears the selection, unless the click also changed the working view.
    if (!view.workingViewChanged)
        SelectNode(-1, -1, -1);
    return false;
}

bool ZTGLPath::IsClickOnPath(QPointF point, const ViewContext& view)
{
    if (mEmptyPolyline || !spriteTimeInSprite())
        return false;
    pickingRedraw(view);
    if (!mHasPickingMatrices)
        return false;
    // The click is tested against the samples, not the segments between them, and the first one in
    // reach decides. The answer is that of insertNode, so a refused insertion counts as a miss and
    // the caller may append a node instead.
    for (const PathSample& record : mTables.timeCode())
        if (hits(record.point, point))
            return mNodes.insertNode(record.point, record.pathIndex, record.nodeIndex);
    return false;
}

// Stage and local coordinates of the path as the working view draws it.
PathVector ZTGLPath::localFromStage(const PathVector& stage) const
{
    PathVector local;
    Mat4dTransformPoint(mWorldToLocalMatrix, stage.data(), local.data());
    return local;
}

PathVector ZTGLPath::stageFromLocal(const PathVector& local) const
{
    double localToWorld[16];
    Mat4dInvert(mWorldToLocalMatrix, localToWorld);
    PathVector stage;
    Mat4dTransformPoint(localToWorld, local.data(), stage.data());
    return stage;
}

PathVector ZTGLPath::constrainedToDominantAxis(const PathVector& point, const PathVector& previous)
{
    PathVector d;
    for (int k = 0; k < 3; ++k)
        d[k] = std::abs(point[k] - previous[k]);
    PathVector result = point;
    // A coordinate falls back to the previous one when another axis moved further. From (0, 0, 0),
    // the point (3, 8, 1) becomes (0, 8, 0). The strict comparison keeps both axes on a tie, so
    // (5, 5, 0) stays as it is.
    for (int k = 0; k < 3; ++k)
        for (int other = 0; other < 3; ++other)
            if (other != k && d[other] > d[k])
                result[k] = previous[k];
    return result;
}

// Snapping and the Shift constraint act on the stage point, where the user sees the grid and the axes; only
// the result goes into the path's own coordinates.
void ZTGLPath::AddNode(QPointF point, const ViewContext& view)
{
    pickingRedraw(view);
    if (!mHasPickingMatrices || !view.stagePointUnder)
        return;
    const std::optional<std::array<float, 3>> under = view.stagePointUnder(point);
    if (!under)
        return;
    PathVector stage = *under;
    // Command snaps toward zero to multiples of ten: 27.8 becomes 20 and -27.8 becomes -20.
    if (mModifiers.command)
        for (float& coordinate : stage)
            coordinate = std::trunc(std::trunc(coordinate) / 10.0f) * 10.0f;
    // Applied after snapping, so the coordinates that are held take the last node's exact values,
    // even when these are off the grid. Without a last node there is nothing to constrain to.
    if (const PathNode* last = mNodes.appendTargetLastNode(); last && mModifiers.shift)
        stage = constrainedToDominantAxis(stage, stageFromLocal(last->point));
    mNodes.appendNode(localFromStage(stage));
    UpdateTimeCodeLength();
}

// ---- Gesture ----

void ZTGLPath::openUndo()
{
    auto* sprite = dynamic_cast<ZTSprite*>(mSprite);
    // An open step is kept, so its memorized values remain those from before the gesture. Without
    // an undo object or a ZTSprite the flag stays down and closeUndo does nothing.
    if (mUndoOpen || !gUndoObj || !sprite)
        return;
    gUndoObj->MemorizeValuesForUndoWithCastsKeys({sprite}, kUndoKeys);
    mUndoOpen = true;
}

void ZTGLPath::closeUndo(const QString& actionName)
{
    if (!mUndoOpen)
        return;
    mUndoOpen = false;
    if (!gUndoObj)
        return;
    gUndoObj->RegisterUndoCastsWithActionNameKeys(actionName, kUndoKeys);
    // A mouse gesture is an event of its own: the next click must not join its undo step.
    gUndoObj->undoManager().closeEventGroup();
}

bool ZTGLPath::pathMouseDown(QPointF point, int clickCount, int tool, const Modifiers& modifiers,
                             const ViewContext& view)
{
    mModifiers = modifiers;
    mDragging = false;
    mGestureChanged = false;
    mPressPoint = point;
    mNodes.setAddingPoint(false);
    if (tool == kArrowTool) {
        mLastClickHasSelected = SelectPointAt(point, view);
        if (mLastClickHasSelected) {
            mNodes.CalculateDistanceControlPoints();
            openUndo();
        }
        UpdateInspector();
        return mLastClickHasSelected;
    }
    if (tool != kPenTool)
        return mNodes.selectedNode() != nullptr;
    // The second click of a double click adds no node. Clearing the selection and the flag also
    // keeps a drag from starting on it.
    if (clickCount >= 2) {
        SelectNode(-1, -1, -1);
        mLastClickHasSelected = false;
        return false;
    }
    // Opened before the hit test because IsClickOnPath may itself insert a node, and the old paths
    // must be memorized by then.
    openUndo();
    if (!IsClickOnPath(point, view) && !view.workingViewChanged)
        AddNode(point, view);
    // The adding flag was lowered at the start of the press, so if it is up now, the node set
    // raised it during this click.
    mGestureChanged = mNodes.addingPoint();
    mLastClickHasSelected = mNodes.addingPoint();
    UpdateInspector();
    return mNodes.selectedNode() != nullptr;
}

bool ZTGLPath::beginDrag(const ViewContext& view)
{
    if (!mNodes.selectedNode() || !mLastClickHasSelected)
        return false;
    // The handles of a new node are spread at the first move, so a plain click leaves them as the
    // node set made them.
    if (mNodes.addingPoint())
        mNodes.spreadNewHandles();
    pickingRedraw(view);
    if (!mHasPickingMatrices)
        return false;
    // The coarse value lasts for the drag; pathMouseUp sets it back to 1 and rebuilds.
    mGranularity = kCoarseGranularity;
    // The move from the press to the first drag event counts, so the grabbed point stays under the mouse.
    mDragStart = mLastDragPoint = mPressPoint;
    mDragging = true;
    return true;
}

PathVector ZTGLPath::SwitchIncrement(float dx, float dy, int viewCamera, bool option)
{
    // Cases 0 to 5 leave one world axis still, and each pair (0/1, 2/3, 4/5) differs in the sign
    // of dx. In case 3 a move of (4, 2) gives (0, 2, -4). Otherwise Option turns the vertical move
    // into depth, so (4, 2) gives (0, 0, -2).
    switch (viewCamera) {
    case 0:
        return {dx, dy, 0};
    case 1:
        return {-dx, dy, 0};
    case 2:
        return {0, dy, dx};
    case 3:
        return {0, dy, -dx};
    case 4:
        return {dx, 0, -dy};
    case 5:
        return {-dx, 0, -dy};
    default:
        return option ? PathVector{0, 0, -dy} : PathVector{dx, dy, 0};
    }
}

void ZTGLPath::pathMouseDragged(QPointF point, const Modifiers& modifiers, const ViewContext& view)
{
    if (!mDragging && !beginDrag(view))
        return;
    mModifiers = modifiers;
    QPointF current = point;
    // Shift measures from the start of the drag, not from the last event, so the held axis can
    // change midway. From (100, 100), the mouse at (130, 110) counts as (130, 100); at (130, 140)
    // it counts as (100, 140), and the next increment takes the sideways move back.
    if (modifiers.shift) {
        if (std::abs(current.x() - mDragStart.x()) > std::abs(current.y() - mDragStart.y()))
            current.setY(mDragStart.y());
        else
            current.setX(mDragStart.x());
    }
    const int* viewport = screenMatrices().viewport;
    const bool inside = current.x() > viewport[0] && current.x() < viewport[0] + viewport[2] &&
                        current.y() > viewport[1] && current.y() < viewport[1] + viewport[3];
    // Points on or beyond the viewport's edge are ignored without updating mLastDragPoint, so the
    // first move back inside covers the whole distance.
    if (current == mLastDragPoint || !inside)
        return;
    // Window distance is divided by the zoom: 30 pixels at zoom 2 move 15 units. A zoom of zero or
    // less counts as 1.
    const float scale = 1.0f / (view.zoom > 0.0f ? view.zoom : 1.0f);
    const PathVector world =
        SwitchIncrement(float(current.x() - mLastDragPoint.x()) * scale,
                        float(current.y() - mLastDragPoint.y()) * scale, view.viewCamera, modifiers.option);
    PathVector local;
    // An increment is a direction, so it is rotated and must not pick up the matrix's translation.
    Mat4dRotateVec3(mWorldToLocalMatrix, world.data(), local.data());
    mNodes.dragPoints(local, {.snapToTens = modifiers.command,
                              .keepOtherHandle = modifiers.control,
                              .equalHandles = modifiers.option});
    mGestureChanged = true;
    UpdateTimeCodeLength();
    UpdateInspector();
    mLastDragPoint = current;
}

void ZTGLPath::pathMouseUp()
{
    const bool added = mNodes.addingPoint();
    if (mDragging) {
        mLastClickHasSelected = false;
        mGranularity = 1.0f;
        UpdateTimeCodeLength();
        UpdateInspector();
    }
    mGranularity = 1.0f;
    // The step is closed even when nothing changed, then with an empty name, so it cannot stay
    // open into the next gesture. Dragging a node that was just added still counts as adding it.
    closeUndo(mGestureChanged
                  ? (added ? QStringLiteral("Add Path Point") : QStringLiteral("Change Path Point"))
                  : QString());
    mDragging = false;
    mGestureChanged = false;
    mNodes.setAddingPoint(false);
}
