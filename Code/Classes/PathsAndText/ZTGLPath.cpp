/*
 * Keeps an editable path, the tables sampled from it and an optional strip or tube drawn along it.
 * Edits go to mNodes; those that change the shape then pass through UpdateTimeCodeLength and
 * MakePathCode, which rebuild the tables and, through CreateLists, the mesh. For each frame
 * CalculatePositionAtSpriteTime picks a sample as link point and link frame, and
 * CalculateABSMatrix carries both into the object's space. Followers use the same route with a
 * sample of their own, requested through mRecalculateLinkPoint. Setting mSpriteTime to -1 discards
 * the cached frame, which is needed whenever the result may change while the frame number does
 * not.
 */
#include "PathsAndText/ZTGLPath.h"

#include "Animation/InspectorHooks.h"
#include "Animation/OVUndo.h"
#include "Objects/CameraModelView.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/InspectorTag.h"
#include "Objects/ObjectSprite.h"
#include "Objects/VectorMath.h"
#include "PathsAndText/OVImportFromSVG.h"
#include "PathsAndText/PathArchive.h"
#include "PathsAndText/PathFollowing.h"
#include "PathsAndText/PathOutlineImport.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {
// Fine samples per link entry: fine index 95 belongs to entry 3.
constexpr int kFineRecordsPerFrame = 30;

bool isNodeTag(int tag)
{
    return tag >= InspectorTag::kPathNodeFirst && tag <= InspectorTag::kPathNodeLast;
}

bool shiftHeld()
{
    // The cast yields null without a GUI application, so the keyboard is not asked when the
    // program runs without one.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
}

// A unit vector of v scaled component by component; v itself when the scaling leaves no direction.
PathVector scaledDirection(const PathVector& v, const float* scale)
{
    PathVector scaled{v[0] * scale[0], v[1] * scale[1], v[2] * scale[2]};
    Vec3Normalize(scaled.data());
    return scaled;
}
} // namespace

ZTGLPath::ZTGLPath()
{
    mSizeScaleFactor = 100.0f;
    mSlices = 32;
}

ZTGLPath::~ZTGLPath()
{
    // Gone while the mouse held one of its points (its sprite deleted, its document closed): the gesture's
    // snapshot closes unrecorded, so that registration works again.
    if (mUndoOpen && gUndoObj)
        gUndoObj->RegisterUndoCastsWithActionNameKeys(QString(), {});
    mCanDraw = false;
    mEmptyPolyline = true;
    ReleaseTimeCode();
}

void ZTGLPath::GetCastParameterFlags(CastParameterFlags& flags)
{
    flags.fill(0);
    for (int i = 0; i <= 15; ++i)
        flags[i] = 1;
    for (int i = kTravel; i <= kLinkOffset; ++i)
        flags[i] = 1;
}

bool ZTGLPath::AcceptsValuesOnPos(int indexOrTag) const
{
    return indexOrTag < 16 || (indexOrTag >= kTravel && indexOrTag <= kTexOffsetY);
}

bool ZTGLPath::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    Dict dict = castDict;
    dict.set("mTotSurfaces", 1);
    dict.set("faceNames", ValueArray{QCoreApplication::translate("FaceNames", "Front")});
    // CreateLists returns at once while this is false, so no mesh is built during the base class's
    // setup, before the nodes have been read.
    gEndMakeObject = false;
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    mSizeScaleFactor = 100.0f;
    gEndMakeObject = true;
    InitTimeCode();
    // Set on mNodes directly, as this class's ClosePath would rebuild at once. Closing and profile
    // kind both come before SetPathsArray, whose rebuild uses them.
    mNodes.ClosePath(castDict.getBool("mPathClosed"));
    mPathProfileKind = std::clamp(castDict.getInt("mPathProfileKind"), 0, 2);
    if (castDict.contains("mPathsArray"))
        SetPathsArray(castDict.getArray("mPathsArray"));
    else if (castDict.contains("gPathArray"))
        SetPathsArray(ValueArray{castDict.value("gPathArray")});
    SelectNode(-1, -1, -1);
    return true;
}

Dict ZTGLPath::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", QStringLiteral("ZTGLPath"));
    dict.set("mPathsArray", GetPathsArray());
    dict.set("mPathClosed", mNodes.closed());
    dict.set("mPathProfileKind", mPathProfileKind);
    return dict;
}

Dict ZTGLPath::GetUndoCastDictWithKeys(const QStringList& keys) const
{
    Dict dict = ZTGLObject::GetUndoCastDictWithKeys(keys);
    dict.set("className", QStringLiteral("ZTGLPath"));
    if (keys.contains("mPathsArray"))
        dict.set("mPathsArray", GetPathsArray());
    if (keys.contains("mPathClosed"))
        dict.set("mPathClosed", mNodes.closed());
    if (keys.contains("mPathProfileKind"))
        dict.set("mPathProfileKind", mPathProfileKind);
    // The selection is stored whatever keys were asked for, but only when both a path and a node
    // are selected.
    if (mNodes.selectedPathIndex() != -1 && mNodes.selectedNodeIndex() != -1) {
        dict.set("mSelectedPathIndex", mNodes.selectedPathIndex());
        dict.set("mSelectedNodeIndex", mNodes.selectedNodeIndex());
    }
    return dict;
}

void ZTGLPath::SetUndoCastDictWithDict(const Dict& undoDict)
{
    // Base values are restored from any dictionary, path values only from one written by this
    // class. Paths come back before the selection, because its indices refer to the restored
    // nodes.
    ZTGLObject::SetUndoCastDictWithDict(undoDict);
    if (undoDict.getString("className") != QLatin1String("ZTGLPath"))
        return;
    if (undoDict.contains("mPathsArray"))
        SetPathsArray(undoDict.getArray("mPathsArray"));
    if (undoDict.contains("mPathClosed"))
        ClosePath(undoDict.getBool("mPathClosed"));
    if (undoDict.contains("mPathProfileKind"))
        SetPathProfile(undoDict.getInt("mPathProfileKind"));
    if (undoDict.contains("mSelectedPathIndex") && undoDict.contains("mSelectedNodeIndex"))
        SelectNode(undoDict.getInt("mSelectedNodeIndex"), undoDict.getInt("mSelectedPathIndex"), 0);
}

// ---- Paths ----

void ZTGLPath::SetPathsArray(const ValueArray& pathsArray)
{
    mNodes.setPaths(PathArchive::readPaths(pathsArray));
    // The selected indices are applied again because they now refer to a new list of paths.
    mNodes.SelectNode(mNodes.selectedNodeIndex(), mNodes.selectedPathIndex(), mNodes.selectedPointIndex());
    InitTimeCode();
    UpdateTimeCodeLength();
    UpdateInspector();
}

ValueArray ZTGLPath::GetPathsArray() const
{
    return PathArchive::writePaths(mNodes.paths());
}

void ZTGLPath::ReleaseBezierPath()
{
    mNodes.releasePaths();
    mEmptyPolyline = true;
}

// The outlines go in through the dictionaries' reader: its bounds must take whatever the SVG reader
// accepts, or an import would keep only the first paths and report success.
static_assert(PathArchive::kMaxNodes >= OVImportFromSVG::kMaxElements &&
              PathArchive::kMaxPaths >= OVImportFromSVG::kMaxElements);

bool ZTGLPath::ImportPaths(const std::vector<SVGPathDict>& outlines)
{
    std::vector<PathEntry> imported = PathOutlineImport::pathsFromOutlines(outlines);
    // An import without usable outlines returns before anything changes, so the present paths
    // survive it.
    if (imported.empty())
        return false;
    // Cleared beforehand because SetPathsArray applies the selected indices to the new paths,
    // where they would point at unrelated nodes.
    SelectNode(-1, -1, -1);
    SetPathsArray(PathArchive::writePaths(imported));
    SelectNode(-1, -1, -1);
    return true;
}

// ---- Rebuild ----

float ZTGLPath::spriteLength() const
{
    return mSprite ? mSprite->duration() : 0.0f;
}

// Gives the sprite's own table when it has entries, otherwise a table of one entry with the
// constant value, so callers handle both cases alike.
std::vector<float> ZTGLPath::parameterTable(int parameter) const
{
    if (mSprite && !mSprite->mParametersCode()[parameter].empty()) {
        const SpriteValueTable& table = mSprite->mParametersCode()[parameter];
        return {table.begin(), table.end()};
    }
    return {mTimeParameters[parameter]};
}

void ZTGLPath::InitTimeCode()
{
    mTables.allocate(spriteLength());
}

void ZTGLPath::ReleaseTimeCode()
{
    mTables.release();
}

void ZTGLPath::MakePathCode()
{
    // Both this flag and the tables must be current before CreateLists, which tests the one and
    // builds the mesh from the other.
    mEmptyPolyline = PathTables::isEmptyPolyline(mNodes.paths());
    mTables.rebuild(mNodes.paths(), parameterTable(kTravel), mGranularity);
    if (mSprite)
        mSprite->ResetSpriteTime();
    mSpriteTime = -1;
    CreateLists();
}

void ZTGLPath::MakeParametersCode()
{
    InitTimeCode();
    MakePathCode();
}

// Shared last step of the shape edits. It does not pass on the sprite's length; after a change of
// duration MakeParametersCode is needed, which sizes the tables first.
void ZTGLPath::UpdateTimeCodeLength()
{
    mNodes.CalculateDistanceControlPoints();
    MakePathCode();
}

void ZTGLPath::SetGranularity(int granularity)
{
    // Without a profile the value is held at 1, which makes placement read the fine samples.
    // Nothing is rebuilt here; the tables take the new value at the next MakePathCode.
    mGranularity = mPathProfileKind != kProfileNone ? float(granularity) : 1.0f;
}

// ---- Placement and followers ----

void ZTGLPath::CalculatePositionAtSpriteTime(const SpriteValueTables* tables, int frame)
{
    // While points are being clicked the path can change under an unchanged frame number, so the
    // cached frame is not relied on.
    if (mDetectClickOnPoint)
        mSpriteTime = -1;
    else if (frame == mSpriteTime)
        return;
    if (mTables.timeCode().empty() || !tables || !mCanDraw)
        return;
    float halfSizes[3];
    for (int axis = 0; axis < 3; ++axis) {
        const SpriteValueTable& table = (*tables)[kSizeX + axis];
        const float size = table.empty() ? mTimeParameters[kSizeX + axis] : table.valueAtFrame(frame);
        // With the factor 100, a size of 250 scales the path's points by 2.5.
        halfSizes[axis] = size / mSizeScaleFactor;
    }
    // A request from GetLinkedPointAtGlobalTimeOffsetLoopMode takes precedence over the sample
    // that belongs to the frame.
    const bool asked = mRecalculateLinkPoint >= 0;
    const long long index = asked ? mRecalculateLinkPoint : mTables.fineIndexAtFrame(frame);
    if (index < 0 || index >= mTables.fineCount())
        return;
    const bool fine = mGranularity <= 1.0f;
    // Bounded by the last entry, since the fine samples may run on past the frames that have one.
    const int linkEntry = std::min(int(index / kFineRecordsPerFrame), mTables.timeCodeCount() - 1);
    const PathSample& source = fine ? mTables.fine()[index] : mTables.link()[linkEntry];
    for (int axis = 0; axis < 3; ++axis)
        mLinkPoint[axis] = source.point[axis] * halfSizes[axis];
    const PathVector columns[3] = {scaledDirection(source.frameTangent, halfSizes),
                                   scaledDirection(source.frameNormal, halfSizes),
                                   scaledDirection(source.frameBinormal, halfSizes)};
    // The matrix is stored by columns: tangent, normal and binormal fill columns 0 to 2, and the
    // translation stays zero. Without a tangent there is no direction, and the identity remains.
    Mat4dIdentity(mLinkFrame);
    if (columns[0] != PathVector{})
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                mLinkFrame[4 * c + r] = columns[c][r];
    // The request is used up here, so the next ordinary call goes by its frame again.
    mRecalculateLinkPoint = -1;
    // A follower's question in coarse mode places the path at the frame of the link entry it reads; a frame
    // of a sprite longer than the tables keeps its own values, not those of the entry's frame.
    ZTGLObject::CalculatePositionAtSpriteTime(tables,
                                              fine || !asked ? frame : mTables.frameAtRecord(linkEntry));
}

void ZTGLPath::CalculateABSMatrix()
{
    // The base call comes first because both products below need the object matrix it prepares.
    // The link point and link frame must already be those of the current frame.
    ZTGLObject::CalculateABSMatrix();
    Mat4dTransformPoint(mObjectMatrix, mLinkPoint, mAbsolutePoint);
    Mat4dMultiply(mRotationMatrix, mObjectMatrix, mLinkFrame);
}

void ZTGLPath::GetRotationMatrix(double* matrix) const
{
    Mat4dCopy(matrix, mRotationMatrix);
}

bool ZTGLPath::GetLinkedPointAtGlobalTimeOffsetLoopMode(float* point, int globalFrame, int offset,
                                                        int loopMode)
{
    if (!mSprite)
        return false;
    // The tables count from the sprite's start: global frame 40 in a sprite starting at 12 is
    // local frame 28.
    const int localFrame = int(std::trunc(float(globalFrame) - mSprite->start()));
    const std::optional<double> target =
        PathFollowing::targetLength(localFrame, int(std::trunc(spriteLength())), offset, loopMode, mTables);
    if (!target)
        return false;
    mRecalculateLinkPoint = PathFollowing::fineIndex(*target, mTables);
    // Without this, a question about the frame already cached would return early and leave the
    // requested sample unread.
    mSpriteTime = -1;
    // The offset is already contained in the target length, so 0 is passed on; otherwise it would
    // count twice.
    const bool answered = ZTGLObject::GetLinkedPointAtGlobalTimeOffsetLoopMode(point, globalFrame, 0,
                                                                               std::clamp(loopMode, 0, 2));
    // Cleared here as well, because the placement can return before it uses the request, which
    // would then displace the path's own next frame.
    mRecalculateLinkPoint = -1;
    return answered;
}

// ---- Profile ----

void ZTGLPath::SetPathProfile(int kind)
{
    // Clamped before the comparison, so that 7 counts as 2 and causes no rebuild when 2 is already
    // set.
    kind = std::clamp(kind, 0, 2);
    if (kind == mPathProfileKind)
        return;
    mPathProfileKind = kind;
    CreateLists();
    mSpriteTime = -1;
}

void ZTGLPath::SetSlices(int slices)
{
    // The base call goes first because CreateLists builds the tube from mSlices.
    ZTGLObject::SetSlices(slices);
    CreateLists();
}

void ZTGLPath::CreateLists()
{
    if (!gEndMakeObject)
        return;
    // The old mesh and its buffers are both released, so that no earlier shape remains once the
    // path is empty or the profile is switched off.
    if (mEmptyPolyline || mPathProfileKind == kProfileNone) {
        mProfileMesh = {};
        mProfileBuffers.release();
        return;
    }
    const std::vector<float> widths = parameterTable(kStripWidth);
    mProfileMesh = mPathProfileKind == kProfileStrip ? PathProfileMesh::strip(mTables, widths)
                                                     : PathProfileMesh::tube(mTables, widths, mSlices);
    mProfileBuffers.upload(mProfileMesh);
}

// ---- Nodes ----

void ZTGLPath::SelectNode(int node, int path, int point)
{
    mNodes.SelectNode(node, path, point);
    mNodes.CalculateDistanceControlPoints();
    UpdateInspector();
}

void ZTGLPath::SelectNextPrevNode(int step)
{
    mNodes.SelectNextPrevNode(step);
    mNodes.CalculateDistanceControlPoints();
    UpdateInspector();
}

void ZTGLPath::DeleteSelectedNode()
{
    if (!mNodes.selectedNode())
        return;
    mNodes.DeleteSelectedNode();
    UpdateTimeCodeLength();
    UpdateInspector();
}

void ZTGLPath::ClosePath(bool close)
{
    // A false answer from mNodes skips the costly rebuild and leaves the inspector alone.
    if (!mNodes.ClosePath(close))
        return;
    UpdateTimeCodeLength();
    UpdateInspector();
    mSpriteTime = -1;
}

void ZTGLPath::ZeroOutControlPointPath(int which)
{
    if (!mNodes.ZeroOutControlPointPath(which))
        return;
    UpdateTimeCodeLength();
    UpdateInspector();
}

void ZTGLPath::SetTimeParameterTo(int indexOrTag, float value)
{
    // The base class receives every value, node tags included. The rebuild below runs for any
    // parameter, but only while a node is selected.
    ZTGLObject::SetTimeParameterTo(indexOrTag, value);
    if (!mNodes.selectedNode())
        return;
    if (isNodeTag(indexOrTag))
        mNodes.setNodeTag(indexOrTag, value, gLockPathControlPoints, shiftHeld());
    UpdateTimeCodeLength();
}

float ZTGLPath::GetTimeParameter(int indexOrTag) const
{
    // A node tag reads 0 when mNodes has no value for it, such as when nothing is selected.
    if (isNodeTag(indexOrTag))
        return mNodes.nodeTagValue(indexOrTag).value_or(0.0f);
    return ZTGLObject::GetTimeParameter(indexOrTag);
}

void ZTGLPath::SetSelected(bool selected)
{
    ZTGLObject::SetSelected(selected);
    // Losing the selection ends the adding of points, so the mode is not still on when the object
    // is selected again.
    if (!selected)
        mNodes.setAddingPoint(false);
}

void ZTGLPath::UpdateInspector() const
{
    InspectorHooks::current().ShowPathNodeSelection(this);
}
