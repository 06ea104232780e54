#pragma once

#include "Objects/SpriteObjectHooks.h"
#include "Objects/StagePathEditing.h"
#include "Objects/ZTGLObject.h"
#include "PathsAndText/PathNodeSet.h"
#include "PathsAndText/PathProfileBuffers.h"
#include "PathsAndText/PathProfileMesh.h"
#include "PathsAndText/PathTables.h"
#include "PathsAndText/SVGPathDict.h"

// The scene object of editable 3D Bezier paths (cast kind 23). It holds one or more paths of nodes, draws
// them as a ribbon ("Strip") or a tube ("Pipe") or only as the editing overlay, and answers the objects
// that follow it with the point and the moving frame at a distance along the paths. Everything drawn or
// answered is derived from the nodes by one rebuild (UpdateTimeCodeLength) after each change.
class ZTGLPath : public ZTGLObject, public SpriteObjectHooks, public StagePathEditing
{
public:
    enum ProfileKind
    {
        kProfileNone = 0,
        kProfileStrip = 1,
        kProfilePipe = 2
    };
    enum Parameter
    {
        kTravel = 69,
        kStripStart = 70,
        kStripEnd = 71,
        kStripWidth = 72,
    };
    static constexpr float kCoarseGranularity = 10.0f;

    ZTGLPath();
    ~ZTGLPath() override;

    static int GetCastKind() { return kCastKindPath; }
    static void GetCastParameterFlags(CastParameterFlags& flags);

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    Dict GetUndoCastDictWithKeys(const QStringList& keys) const override;
    void SetUndoCastDictWithDict(const Dict& undoDict) override;
    bool CanMapFace(int face) const override { return face == 0; }
    bool AcceptsValuesOnPos(int indexOrTag) const override;

    // ---- Paths ----

    void SetPathsArray(const ValueArray& pathsArray);
    ValueArray GetPathsArray() const;
    void ReleaseBezierPath();
    // Replaces the paths by the outlines; answers false (and keeps the paths) when none is usable.
    bool ImportPaths(const std::vector<SVGPathDict>& outlines);
    const std::vector<PathEntry>& paths() const { return mNodes.paths(); }
    PathNodeSet& nodes() { return mNodes; }
    const PathNodeSet& nodes() const { return mNodes; }
    bool mPathClosed() const { return mNodes.closed(); }
    bool emptyPolyline() const { return mEmptyPolyline; }

    // ---- Rebuild ----

    void InitTimeCode();
    void ReleaseTimeCode();
    void MakePathCode();
    void MakeParametersCode() override;
    void UpdateTimeCodeLength() override;
    void SetGranularity(int granularity) override;
    float granularity() const { return mGranularity; }
    void setGranularity(float granularity) { mGranularity = granularity; }
    const PathTables& tables() const { return mTables; }

    // ---- Placement and followers ----

    void CalculatePositionAtSpriteTime(const SpriteValueTables* tables, int frame) override;
    void CalculateABSMatrix() override;
    void GetRotationMatrix(double* matrix) const override;
    bool GetLinkedPointAtGlobalTimeOffsetLoopMode(float* point, int globalFrame, int offset,
                                                  int loopMode) override;
    const float* linkPoint() const { return mLinkPoint; }
    const double* linkRotationMatrix() const { return mRotationMatrix; }

    // ---- Profile ----

    void SetPathProfile(int kind);
    int GetPathProfile() const { return mPathProfileKind; }
    void SetSlices(int slices) override;
    void CreateLists() override;
    const PathProfileMesh& profileMesh() const { return mProfileMesh; }
    void DrawFaces() override;
    void DrawFace(int face) override;
    void DrawSelectedFaces(const QList<int>& faces) override;

    // ---- Nodes ----

    void SelectNode(int node, int path, int point);
    void SelectNextPrevNode(int step);
    bool HasSelectedNode() const override { return mNodes.selectedNode() != nullptr; }
    void DeleteSelectedNode() override;
    void ClosePath(bool close);
    void ZeroOutControlPointPath(int which);
    void SetTimeParameterTo(int indexOrTag, float value) override;
    float GetTimeParameter(int indexOrTag) const override;
    void SetSelected(bool selected) override;
    // The node controls are enabled for the selected node and show it, when this is the shown sprite's path.
    void UpdateInspector() const;

    // ---- Stage editing ----

    bool pathMouseDown(QPointF point, int clickCount, int tool, const Modifiers& modifiers,
                       const ViewContext& view) override;
    void pathMouseDragged(QPointF point, const Modifiers& modifiers, const ViewContext& view) override;
    void pathMouseUp() override;
    // The view-camera increment of a mouse move, in world axes.
    static PathVector SwitchIncrement(float dx, float dy, int viewCamera, bool option);
    // The stage point kept only along its largest difference from the previous node.
    static PathVector constrainedToDominantAxis(const PathVector& point, const PathVector& previous);

private:
    std::vector<float> parameterTable(int parameter) const;
    float spriteLength() const;
    void drawSelectionOverlay() const;
    void drawPathLine() const;
    void drawNodes() const;
    void drawSelectedNodeHandles() const;
    void pickingRedraw(const ViewContext& view);
    void CalculateBasicMatrix();
    bool spriteTimeInSprite() const;
    bool hits(const PathVector& point, QPointF window) const;
    bool SelectPointAt(QPointF point, const ViewContext& view);
    bool IsClickOnPath(QPointF point, const ViewContext& view);
    void AddNode(QPointF point, const ViewContext& view);
    PathVector localFromStage(const PathVector& stage) const;
    PathVector stageFromLocal(const PathVector& local) const;
    bool beginDrag(const ViewContext& view);
    void openUndo();
    void closeUndo(const QString& actionName);

    PathNodeSet mNodes;
    PathTables mTables;
    PathProfileMesh mProfileMesh;
    PathProfileBuffers mProfileBuffers;
    bool mEmptyPolyline = true;
    float mGranularity = 1.0f;
    int mRecalculateLinkPoint = -1;
    int mPathProfileKind = kProfileNone;
    float mLinkPoint[3] = {};
    double mLinkFrame[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double mRotationMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Recorded by the picking redraw.
    bool mHasPickingMatrices = false;
    double mWorldToLocalMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The gesture under way.
    bool mLastClickHasSelected = false;
    bool mDragging = false;
    bool mUndoOpen = false;
    bool mGestureChanged = false;
    Modifiers mModifiers;
    QPointF mPressPoint;
    QPointF mDragStart;
    QPointF mLastDragPoint;
};
