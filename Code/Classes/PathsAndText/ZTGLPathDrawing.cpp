/*
 * Draws the path object: its profile through face 0 and, when the object is selected, the line,
 * the nodes and the grabbed node's handles over it. The line and the link point come from the
 * sampled tables, while nodes and handles are read straight from the node set, so the tables must
 * be rebuilt after a node change for the two to agree. The same pass serves picking: while the
 * detect flag is up, DrawFaces records the matrices that the editing code needs.
 */
#include "Objects/FaceBlending.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/SelectionColors.h"
#include "PathsAndText/ZTGLPath.h"

#include <GL/gl.h>

namespace {
void vertex(const PathVector& v)
{
    glVertex3f(v[0], v[1], v[2]);
}
} // namespace

void ZTGLPath::DrawFaces()
{
    // Done before the early return, so a picking pass gets its matrices even while the path has no
    // nodes, and a first node can be placed.
    if (mDetectClickOnPoint)
        CalculateBasicMatrix();
    if (mNodes.paths().empty() || !mTables.coversFrame(mSpriteTime))
        return;
    DrawFace(0);
    if (mSelected || mSelectedMulti) {
        // The overlay's smoothed lines and points blend even when the face covered what is behind it.
        FaceBlending::restore();
        drawSelectionOverlay();
    }
}

void ZTGLPath::DrawFace(int face)
{
    const FaceRecord* record = this->face(face);
    if (!record || !record->on || mEmptyPolyline || !mProfileBuffers.hasIndexes() ||
        mTimeParameters[kStripWidth] == 0.0f)
        return;
    MakeTextureForFace(face);
    const std::optional<PathProfileMesh::Range> range =
        PathProfileMesh::drawnRange(mTimeParameters[kStripStart], mTimeParameters[kStripEnd],
                                    int(mProfileMesh.indexes.size()), mProfileMesh.snapIndex);
    if (!range)
        return;
    // The list stays empty in line and point mode, and a mapped unit without a texture is left
    // out.
    std::vector<int> units;
    if (gPolygonMode == GL_FILL)
        for (int unit : record->mappedUnits)
            if (const TextureSlot* slot = this->slot(face, unit); slot && slot->texture)
                units.push_back(unit);
    glFrontFace(mFrontFace);
    mProfileBuffers.draw(range->first, range->count, units);
}

void ZTGLPath::DrawSelectedFaces(const QList<int>& faces)
{
    if (mNodes.paths().empty() || mNodes.paths().front().nodes.empty() || !mTables.coversFrame(mSpriteTime))
        return;
    for (int face : faces)
        if (GetMapOnFromFace(face))
            DrawFace(face);
}

// The path, its nodes and the grabbed node's handles in the object's own space, over the profile.
void ZTGLPath::drawSelectionOverlay() const
{
    // The pop at the end restores what is changed here, including the shade model (lighting group)
    // and the depth test (enable group).
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_LIGHTING_BIT);
    glShadeModel(GL_SMOOTH);
    glLineWidth(1.05f);
    glPointSize(8.0f);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    if (!mEmptyPolyline)
        drawPathLine();
    drawNodes();
    drawSelectedNodeHandles();
    if (gShowPathLinkPoint && !mEmptyPolyline && mTables.coversFrame(mSpriteTime)) {
        glColor4f(1.0f, 0.0f, 1.0f, 1.0f);
        glBegin(GL_POINTS);
        vertex(mTables.linkAtFrame(mSpriteTime).point);
        glEnd();
    }
    if (gShowAnchorPoint) {
        glDisable(GL_DEPTH_TEST);
        glColor4f(0.0f, 0.6f, 1.0f, 1.0f);
        glBegin(GL_POINTS);
        glVertex3f(0.0f, 0.0f, 0.0f);
        glEnd();
    }
    glPopAttrib();
}

void ZTGLPath::drawPathLine() const
{
    glColor4fv(gSelectionColor);
    glBegin(GL_LINES);
    const std::vector<PathSample>& records = mTables.timeCode();
    // Segments are drawn separately because a record with breakFlag has no line to its successor.
    // With five records and the flag on record 2, the lines are 0-1, 1-2 and 3-4. Writing k + 1 on
    // the left keeps an empty table from wrapping the unsigned size.
    for (size_t k = 0; k + 1 < records.size(); ++k)
        if (!records[k].breakFlag) {
            vertex(records[k].point);
            vertex(records[k + 1].point);
        }
    glEnd();
}

void ZTGLPath::drawNodes() const
{
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_POINTS);
    for (const PathEntry& path : mNodes.paths())
        for (const PathNode& node : path.nodes)
            vertex(node.point);
    glEnd();
}

void ZTGLPath::drawSelectedNodeHandles() const
{
    const PathNode* node = mNodes.selectedNode();
    if (!node)
        return;
    // The handle on the other side of the node is stored as control2 of the brother node; without
    // a brother one handle is drawn.
    const PathNode* brother = mNodes.selectedBrotherNode();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_LINE_STRIP);
    vertex(node->control1);
    vertex(node->point);
    if (brother)
        vertex(brother->control2);
    glEnd();
    glBegin(GL_POINTS);
    glColor4f(1.0f, 0.5f, 0.0f, 1.0f);
    vertex(node->control1);
    if (brother) {
        glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
        vertex(brother->control2);
    }
    glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
    vertex(node->point);
    glEnd();
}
