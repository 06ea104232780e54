/*
 * Gathers contours into one flat point buffer, runs GLU over them and collects the corners of the
 * triangles it makes. Each run passes the object itself as GLU's polygon data, which is how the
 * static callbacks reach the buffers and the error text. Rule, normal and contours must be set
 * before tessellate(), and the results read before the next run or clear(). Contours stay in place
 * after a run, so an unrelated shape needs clear() first.
 */
#include "Platform/Geometry/Tessellator.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

GLenum gluWindingRule(Tessellator::WindingRule rule)
{
    switch (rule) {
    case Tessellator::WindingRule::Odd:
        return GLU_TESS_WINDING_ODD;
    case Tessellator::WindingRule::NonZero:
        return GLU_TESS_WINDING_NONZERO;
    case Tessellator::WindingRule::Positive:
        return GLU_TESS_WINDING_POSITIVE;
    case Tessellator::WindingRule::Negative:
        return GLU_TESS_WINDING_NEGATIVE;
    case Tessellator::WindingRule::AbsGeqTwo:
        return GLU_TESS_WINDING_ABS_GEQ_TWO;
    }
    return GLU_TESS_WINDING_ODD;
}

// GLU takes every callback as one untyped function pointer and calls it with the parameters that
// its callback kind prescribes, so the compiler cannot catch a parameter list that does not match.
template <typename Function> _GLUfuncptr callback(Function* function)
{
    return reinterpret_cast<_GLUfuncptr>(reinterpret_cast<void (*)()>(function));
}

bool isFinite(const Tessellator::Position& p)
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

Tessellator* owner(void* self)
{
    return static_cast<Tessellator*>(self);
}

} // namespace

Tessellator::Tessellator() : mTess(gluNewTess())
{
    if (!mTess)
        return;
    gluTessCallback(mTess, GLU_TESS_BEGIN_DATA, callback(&Tessellator::beginCallback));
    // With an edge-flag callback GLU delivers separate triangles only, never fans or strips.
    gluTessCallback(mTess, GLU_TESS_EDGE_FLAG_DATA, callback(&Tessellator::edgeFlagCallback));
    gluTessCallback(mTess, GLU_TESS_VERTEX_DATA, callback(&Tessellator::vertexCallback));
    gluTessCallback(mTess, GLU_TESS_COMBINE_DATA, callback(&Tessellator::combineCallback));
    gluTessCallback(mTess, GLU_TESS_ERROR_DATA, callback(&Tessellator::errorCallback));
}

Tessellator::~Tessellator()
{
    if (mTess)
        gluDeleteTess(mTess);
}

void Tessellator::addContour(std::span<const Position> points)
{
    mPoints.insert(mPoints.end(), points.begin(), points.end());
    // Ends are exclusive indices into mPoints: contours of 4 and 3 points store 4 and 7. An empty
    // contour repeats the previous end, which tessellate() skips.
    mContourEnds.push_back(mPoints.size());
}

void Tessellator::addContour(std::span<const QPointF> points)
{
    for (const QPointF& p : points)
        mPoints.push_back(Position{p.x(), p.y(), 0.0});
    mContourEnds.push_back(mPoints.size());
}

size_t Tessellator::heldBytes() const
{
    // A deque reports no capacity, so the made points are counted by how many there are.
    return (mPoints.capacity() + mTriangles.capacity()) * sizeof(Position) +
           mContourEnds.capacity() * sizeof(size_t) + mSources.capacity() * sizeof(uint32_t) +
           mCombined.size() * sizeof(CombinedPoint);
}

bool Tessellator::tessellate()
{
    mTriangles.clear();
    mSources.clear();
    mCombined.clear();
    mError.clear();
    if (!mTess) {
        mError = QStringLiteral("the GLU tessellator could not be created");
        return false;
    }
    if (!std::all_of(mPoints.begin(), mPoints.end(), isFinite)) {
        mError = QStringLiteral("a contour point is not finite");
        return false;
    }
    gluTessProperty(mTess, GLU_TESS_WINDING_RULE, gluWindingRule(mWindingRule));
    gluTessNormal(mTess, mNormal[0], mNormal[1], mNormal[2]);
    gluTessBeginPolygon(mTess, this);
    size_t start = 0;
    for (size_t end : mContourEnds) {
        if (end == start)
            continue;
        gluTessBeginContour(mTess);
        // The last argument comes back to vertexCallback as the vertex. GLU holds these pointers
        // until the polygon ends, so mPoints must not grow before then.
        for (size_t i = start; i < end; ++i)
            gluTessVertex(mTess, mPoints[i].data(), &mPoints[i]);
        gluTessEndContour(mTess);
        start = end;
    }
    gluTessEndPolygon(mTess);
    // An error can arrive after some corners were delivered, so a partial result is dropped rather
    // than left for the caller to draw.
    if (!mError.isEmpty() || mTriangles.size() % 3 != 0) {
        if (mError.isEmpty())
            mError = QStringLiteral("the tessellator delivered an incomplete triangle");
        mTriangles.clear();
        mSources.clear();
        return false;
    }
    return true;
}

void Tessellator::clear()
{
    // The winding rule and the normal are settings and survive this.
    mPoints.clear();
    mContourEnds.clear();
    mCombined.clear();
    mTriangles.clear();
    mSources.clear();
    mError.clear();
}

void Tessellator::beginCallback(unsigned type, void* self)
{
    if (type != GL_TRIANGLES && owner(self)->mError.isEmpty())
        owner(self)->mError = QStringLiteral("the tessellator delivered a primitive other than triangles");
}

void Tessellator::edgeFlagCallback(unsigned char, void*) {}

void Tessellator::vertexCallback(void* vertex, void* self)
{
    Tessellator& tessellator = *owner(self);
    // The data of a vertex is either a contour point in mPoints or a made point's record in mCombined.
    const Position* points = tessellator.mPoints.data();
    const Position* point = static_cast<const Position*>(vertex);
    const std::less<const Position*> before;
    // std::less orders pointers even into different arrays, where a plain < has no specified
    // result. A made point's record lies outside mPoints and falls through to the second case; for
    // a contour point, the offset from the buffer's start is its source number.
    if (!before(point, points) && before(point, points + tessellator.mPoints.size())) {
        tessellator.mSources.push_back(uint32_t(point - points));
        tessellator.mTriangles.push_back(*point);
        return;
    }
    const CombinedPoint* made = static_cast<const CombinedPoint*>(vertex);
    tessellator.mSources.push_back(made->source);
    tessellator.mTriangles.push_back(made->position);
}

void Tessellator::combineCallback(double coords[3], void* [4], float[4], void** outData, void* self)
{
    Tessellator& tessellator = *owner(self);
    // Made points are numbered on from the contour points: with 8 points added, the first gets
    // source 8 and the next 9. The count must be taken before the record is appended.
    const uint32_t source = uint32_t(tessellator.mPoints.size() + tessellator.mCombined.size());
    CombinedPoint& made =
        tessellator.mCombined.emplace_back(CombinedPoint{Position{coords[0], coords[1], coords[2]}, source});
    *outData = &made;
}

void Tessellator::errorCallback(unsigned error, void* self)
{
    // Later errors do not replace the first one, which tessellate() reports once GLU has returned.
    if (owner(self)->mError.isEmpty()) {
        owner(self)->mError =
            QStringLiteral("GLU tessellation failed: %1")
                .arg(QString::fromLatin1(reinterpret_cast<const char*>(gluErrorString(error))));
    }
}
