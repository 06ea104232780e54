/*
 * Computes with float vectors and double 4x4 matrices held in the caller's arrays, and carries
 * points between object and window space. Lengths go through lengthOf in double and are narrowed
 * to float at the end. Mat4dInvert runs Gauss-Jordan with the group helpers on a copy of its
 * source, and unprojectPoint relies on it to undo the combined projection and modelview. No
 * function keeps state between calls.
 */
#include "Objects/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Takes doubles so that large floats can be squared: 1e30 squared is 1e60, which a double holds
// and a float does not.
double lengthOf(double x, double y, double z)
{
    return std::sqrt(x * x + y * y + z * z);
}

// Row r of the group of four starting at 4 * group: Gauss-Jordan works on these groups.
double& element(double* m, int group, int index)
{
    return m[4 * group + index];
}

void swapGroups(double* m, int a, int b)
{
    for (int k = 0; k < 4; ++k)
        std::swap(element(m, a, k), element(m, b, k));
}

void scaleGroup(double* m, int group, double factor)
{
    for (int k = 0; k < 4; ++k)
        element(m, group, k) *= factor;
}

void subtractScaledGroup(double* m, int target, int source, double factor)
{
    for (int k = 0; k < 4; ++k)
        element(m, target, k) -= factor * element(m, source, k);
}

// Each candidate is compared with the diagonal element rather than with the best so far, so the last
// larger one wins.
int pivotGroup(const double* t, int i)
{
    // With 1 on the diagonal and 5, 3, 0 in the groups after it, the group holding 3 is chosen. A
    // zero diagonal is replaced whenever a later group has a nonzero number in that place.
    int pivot = i;
    for (int j = i + 1; j < 4; ++j) {
        if (std::fabs(t[4 * j + i]) > std::fabs(t[4 * i + i]))
            pivot = j;
    }
    return pivot;
}

// Unlike Mat4dTransformPoint it keeps w, which its callers divide by. in and out must be different
// arrays, since out is written while in is still being read.
void transformHomogeneous(const double* m, const double* in, double* out)
{
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
}

} // namespace

void Vec3Sub(float* dst, const float* a, const float* b)
{
    for (int i = 0; i < 3; ++i)
        dst[i] = a[i] - b[i];
}

void Vec3Mul(float* dst, const float* a, const float* b)
{
    for (int i = 0; i < 3; ++i)
        dst[i] = a[i] * b[i];
}

void Vec3Scale(float* v, float s)
{
    for (int i = 0; i < 3; ++i)
        v[i] *= s;
}

void Vec3Copy(float* dst, const float* src)
{
    for (int i = 0; i < 3; ++i)
        dst[i] = src[i];
}

float* Vec3Add(float* dst, const float* src)
{
    for (int i = 0; i < 3; ++i)
        dst[i] += src[i];
    return dst;
}

void Vec3SubInPlace(float* dst, const float* src)
{
    for (int i = 0; i < 3; ++i)
        dst[i] -= src[i];
}

void Vec3Cross(float* dst, const float* a, const float* b)
{
    dst[0] = a[1] * b[2] - b[1] * a[2];
    dst[1] = a[2] * b[0] - b[2] * a[0];
    dst[2] = a[0] * b[1] - b[0] * a[1];
}

float Vec3Dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Vec3Normalize(float* v)
{
    const double length = lengthOf(v[0], v[1], v[2]);
    if (length == 0.0)
        return;
    for (int i = 0; i < 3; ++i)
        v[i] = static_cast<float>(v[i] / length);
}

float Vec3Distance(const float* a, const float* b)
{
    return static_cast<float>(lengthOf(double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]));
}

// A NaN coordinate makes the distance NaN, and the answer is then false.
bool Vec3NearlyEqual(const float* a, const float* b)
{
    return Vec3Distance(a, b) < 0.01f;
}

float Vec3DistanceAbs(const float* a, const float* b)
{
    return std::fabs(Vec3Distance(a, b));
}

void Vec3Abs(float* v)
{
    for (int i = 0; i < 3; ++i)
        v[i] = std::fabs(v[i]);
}

void Vec3DirectionNormalized(const float* a, const float* b, float* out)
{
    float difference[3];
    Vec3Sub(difference, a, b);
    double length = lengthOf(difference[0], difference[1], difference[2]);
    // Dividing the zero difference by 1 gives the zero vector, where dividing by 0 would give NaN.
    if (length == 0.0)
        length = 1.0;
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<float>(difference[i] / length);
}

// The part of v along k stays, and the part across it, k x (v x k), turns by the cosine and sine.
// With v = (1,0,0), k = (0,0,1) and a quarter turn, k x v = (0,1,0) is what remains. A k that is
// not of unit length would scale the result.
void Vec3RotateAroundAxis(float* v, const float* k, double angle)
{
    float vCrossK[3];
    float kCrossVCrossK[3];
    float kCrossV[3];
    Vec3Cross(vCrossK, v, k);
    Vec3Cross(kCrossVCrossK, k, vCrossK);
    Vec3Cross(kCrossV, k, v);
    const double along = Vec3Dot(k, v);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (int i = 0; i < 3; ++i)
        v[i] = static_cast<float>(along * k[i] + c * kCrossVCrossK[i] + s * kCrossV[i]);
}

// The order of the points sets the side: (0,0,0), (1,0,0), (0,1,0) give (0,0,1), and swapping the
// last two gives (0,0,-1).
void TriangleNormal(float* out, const float* p0, const float* p1, const float* p2)
{
    float edge1[3];
    float edge2[3];
    Vec3Sub(edge1, p1, p0);
    Vec3Sub(edge2, p2, p0);
    Vec3Cross(out, edge1, edge2);
    Vec3Normalize(out);
}

double PointLineDistance(const float* p, const float* d, const float* q)
{
    const double dist = Vec3Distance(q, p);
    float direction[3];
    Vec3DirectionNormalized(p, q, direction);
    const double c = Vec3Dot(d, direction);
    return dist * dist > c * c ? std::sqrt(dist * dist - c * c) : 0.0;
}

float PolygonSignedArea(const ValueArray& points)
{
    const size_t count = points.size();
    if (count < 3)
        return 1.0f;
    double sum = 0.0;
    // Shoelace sum, with the modulo joining the last point to the first. The unit square (0,0),
    // (1,0), (1,1), (0,1) sums to 2, so its area is 1; the same points in reverse order give -1.
    for (size_t i = 0; i < count; ++i) {
        const Dict& point = points[i].dict();
        const Dict& next = points[(i + 1) % count].dict();
        sum += point.getReal("x") * next.getReal("y") - point.getReal("y") * next.getReal("x");
    }
    return static_cast<float>(sum / 2.0);
}

void Mat4dIdentity(double* m)
{
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

void Mat4dCopy(double* dst, const double* src)
{
    for (int i = 0; i < 16; ++i)
        dst[i] = src[i];
}

int Mat4dInvert(const double* src, double* dst)
{
    double t[16];
    // Copied before dst is written, so src may be the same array as dst.
    Mat4dCopy(t, src);
    Mat4dIdentity(dst);
    // Each step is done to t and dst alike, so when t has become the identity, dst holds the
    // inverse. The groups are columns in this layout, and elimination by columns leads to the same
    // inverse as by rows.
    for (int i = 0; i < 4; ++i) {
        const int pivot = pivotGroup(t, i);
        if (pivot != i) {
            swapGroups(t, i, pivot);
            swapGroups(dst, i, pivot);
        }
        const double diagonal = element(t, i, i);
        // After the pivot search a zero here means that no remaining group can supply a pivot.
        // Only an exact zero counts as singular; a nearly singular matrix is inverted and gives
        // large values.
        if (diagonal == 0.0) {
            Mat4dIdentity(dst);
            return 0;
        }
        scaleGroup(t, i, 1.0 / diagonal);
        scaleGroup(dst, i, 1.0 / diagonal);
        for (int r = 0; r < 4; ++r) {
            if (r == i)
                continue;
            // Taken by value, because the first subtraction clears this element of t while dst
            // still needs the same factor.
            const double factor = element(t, r, i);
            subtractScaledGroup(t, r, i, factor);
            subtractScaledGroup(dst, r, i, factor);
        }
    }
    return 1;
}

// Each column of dst is a applied to that column of b, so a point multiplied by dst goes through b
// first and a second.
const double* Mat4dMultiply(double* dst, const double* a, const double* b)
{
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * k + r] * b[4 * c + k];
            dst[4 * c + r] = sum;
        }
    }
    return a;
}

void Mat4dTransformPoint(const double* m, const float* p, float* dst)
{
    // Read before dst is written: Mat4dTransformPointInPlace passes one array as both p and dst.
    const double x = p[0];
    const double y = p[1];
    const double z = p[2];
    for (int r = 0; r < 3; ++r)
        dst[r] = static_cast<float>(x * m[r] + y * m[4 + r] + z * m[8 + r] + m[12 + r]);
}

void Mat4dTransformPointInPlace(float* p, const double* m)
{
    Mat4dTransformPoint(m, p, p);
}

// The translation in elements 12 to 14 is left out, as suits directions; any scale in m still
// applies.
void Mat4dRotateVec3(const double* m, const float* v, float* dst)
{
    const double x = v[0];
    const double y = v[1];
    const double z = v[2];
    for (int r = 0; r < 3; ++r)
        dst[r] = static_cast<float>(x * m[r] + y * m[4 + r] + z * m[8 + r]);
}

// Multiplies by the transpose of the upper 3x3 part, which is the inverse for a pure rotation
// only. With a uniform scale of 2 in m, rotating and then calling this returns the vector 4 times
// as long.
void Mat4dInverseRotateVec3(const double* m, const float* v, float* dst)
{
    const double x = v[0];
    const double y = v[1];
    const double z = v[2];
    for (int c = 0; c < 3; ++c)
        dst[c] = static_cast<float>(x * m[4 * c] + y * m[4 * c + 1] + z * m[4 * c + 2]);
}

bool projectPoint(const double* p, const double* modelview, const double* projection, const int* viewport,
                  double* window)
{
    const double object[4] = {p[0], p[1], p[2], 1.0};
    double eye[4];
    double clip[4];
    transformHomogeneous(modelview, object, eye);
    transformHomogeneous(projection, eye, clip);
    if (clip[3] == 0.0)
        return false;
    // Dividing by w gives -1 to 1 inside the view, which becomes 0 to 1 here. A centred point has
    // 0.5, so a viewport starting at 100 and 800 wide puts it at 500.
    for (int i = 0; i < 3; ++i)
        clip[i] = clip[i] / clip[3] * 0.5 + 0.5;
    window[0] = viewport[0] + clip[0] * viewport[2];
    window[1] = viewport[1] + clip[1] * viewport[3];
    window[2] = clip[2];
    return true;
}

bool unprojectPoint(const double* window, const double* modelview, const double* projection,
                    const int* viewport, double* object)
{
    if (viewport[2] == 0 || viewport[3] == 0)
        return false;
    double combined[16];
    double inverse[16];
    // The projection stands on the left because points pass through the modelview first, as in
    // projectPoint.
    Mat4dMultiply(combined, projection, modelview);
    if (!Mat4dInvert(combined, inverse))
        return false;
    // The reverse of projectPoint's mapping: x = 500 in a viewport starting at 100 and 800 wide
    // gives 400 / 800 * 2 - 1 = 0.
    const double normalized[4] = {(window[0] - viewport[0]) / viewport[2] * 2.0 - 1.0,
                                  (window[1] - viewport[1]) / viewport[3] * 2.0 - 1.0, window[2] * 2.0 - 1.0,
                                  1.0};
    double result[4];
    transformHomogeneous(inverse, normalized, result);
    if (result[3] == 0.0)
        return false;
    for (int i = 0; i < 3; ++i)
        object[i] = result[i] / result[3];
    return true;
}

float ClampF(float x, float lo, float hi)
{
    // A NaN x comes out as NaN, since std::min and std::max answer their first argument when the
    // comparison is false.
    return std::max(std::min(x, hi), lo);
}

double ClampD(double x, double lo, double hi)
{
    return std::max(std::min(x, hi), lo);
}

float LittleEndianFloat(float value)
{
    return value;
}

int32_t LittleEndianInt32(int32_t value)
{
    return value;
}

uint32_t LittleEndianInt16(uint16_t value)
{
    return value;
}

ValueArray IndexSetToSortedArray(const std::set<int>& indexes)
{
    ValueArray array;
    array.reserve(indexes.size());
    // A std::set iterates in ascending order without duplicates, so the array needs no sorting.
    for (int index : indexes)
        array.emplace_back(index);
    return array;
}
