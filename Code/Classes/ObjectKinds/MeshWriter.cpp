/*
 * Turns immediate-mode calls into flat vertex arrays, an index array and a list of runs over the
 * indexes. Issuing a vertex first stores it, transformed and with the current normal and texture
 * coordinate, and then adds its number to the open run. Transformations multiply into the current
 * matrix and affect only vertices issued afterwards. Outside begin and end, vertex and element do
 * nothing, whereas sharedVertex still stores its vertex.
 */
#include "ObjectKinds/MeshWriter.h"

#include <cmath>

namespace {

constexpr std::array<float, 16> kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Separate triangles and quads use a fixed number of vertices each, so joining two runs draws the
// same faces. A strip, by contrast, would connect across the joint.
bool isSeparatePrimitive(MeshPrimitive primitive)
{
    return primitive == MeshPrimitive::Triangles || primitive == MeshPrimitive::Quads;
}

// Exact values for multiples of 90 degrees, so that turned faces land exactly on their planes.
void sinCosDegrees(float degrees, double& s, double& c)
{
    const double quarters = degrees / 90.0;
    // For -90 degrees, quarters is -1, turn is -1 and q is 3, which gives sine -1 and cosine 0
    // exactly; std::cos would leave about 6e-17. The limit keeps the conversion to long within
    // range.
    if (quarters == std::floor(quarters) && std::fabs(quarters) < 1.0e6) {
        const long turn = static_cast<long>(quarters) % 4;
        const long q = turn < 0 ? turn + 4 : turn;
        static constexpr double kSin[4] = {0, 1, 0, -1};
        static constexpr double kCos[4] = {1, 0, -1, 0};
        s = kSin[q];
        c = kCos[q];
        return;
    }
    const double radians = degrees * M_PI / 180.0;
    s = std::sin(radians);
    c = std::cos(radians);
}

} // namespace

MeshWriter::MeshWriter(FaceMesh& mesh) : mMesh(mesh), mMatrix(kIdentity) {}

void MeshWriter::begin(MeshPrimitive primitive, MeshWinding winding)
{
    mInRun = true;
    const uint32_t first = static_cast<uint32_t>(mMesh.indexes.size());
    if (!mMesh.runs.empty()) {
        const MeshRun& last = mMesh.runs.back();
        // The last run must end exactly where the new one would start. Returning without a push
        // leaves it at the back of the list, where element goes on counting.
        if (isSeparatePrimitive(primitive) && last.primitive == primitive && last.winding == winding &&
            last.first + last.count == first)
            return;
    }
    mMesh.runs.push_back({primitive, winding, first, 0});
}

void MeshWriter::end()
{
    mInRun = false;
}

void MeshWriter::normal(float x, float y, float z)
{
    mNormal = {x, y, z};
}

void MeshWriter::texCoord(float s, float t)
{
    mTexCoord = {s, t};
}

void MeshWriter::vertex(float x, float y, float z)
{
    // Tested here as well as in element, since a call outside a run would otherwise store a vertex
    // that no index uses.
    if (mInRun)
        element(sharedVertex(x, y, z));
}

uint32_t MeshWriter::sharedVertex(float x, float y, float z)
{
    const Matrix& m = mMatrix;
    const auto& n = mNormal;
    // Single appends: the builders issue hundreds of thousands of vertices, and a range insert of three
    // floats is a call to memmove each time.
    std::vector<float>& positions = mMesh.positions;
    // In column-major order m[12], m[13] and m[14] hold the translation.
    positions.push_back(m[0] * x + m[4] * y + m[8] * z + m[12]);
    positions.push_back(m[1] * x + m[5] * y + m[9] * z + m[13]);
    positions.push_back(m[2] * x + m[6] * y + m[10] * z + m[14]);
    std::vector<float>& normals = mMesh.normals;
    // The translation is left out, as it does not turn a direction. No inverse transpose is needed
    // because the matrix is built only from translations and rotations.
    normals.push_back(m[0] * n[0] + m[4] * n[1] + m[8] * n[2]);
    normals.push_back(m[1] * n[0] + m[5] * n[1] + m[9] * n[2]);
    normals.push_back(m[2] * n[0] + m[6] * n[1] + m[10] * n[2]);
    mMesh.texCoords.push_back(mTexCoord[0]);
    mMesh.texCoords.push_back(mTexCoord[1]);
    return static_cast<uint32_t>(positions.size() / 3 - 1);
}

void MeshWriter::element(uint32_t vertex)
{
    if (!mInRun)
        return;
    mMesh.indexes.push_back(vertex);
    ++mMesh.runs.back().count;
}

void MeshWriter::translate(float x, float y, float z)
{
    Matrix t = kIdentity;
    t[12] = x;
    t[13] = y;
    t[14] = z;
    // Multiplying on the right makes the newest transformation act first: after translate and then
    // rotate, a vertex is turned about its own origin and then moved.
    mMatrix = multiply(mMatrix, t);
}

void MeshWriter::rotate(float degrees, float x, float y, float z)
{
    const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    // A zero axis gives no direction to turn about, and dividing by its length would fill the
    // matrix with NaN.
    if (length == 0.0)
        return;
    const double ax = x / length, ay = y / length, az = z / length;
    double s, c;
    sinCosDegrees(degrees, s, c);
    const double k = 1.0 - c;
    // The rotation matrix of glRotate, column-major.
    Matrix r = kIdentity;
    r[0] = float(ax * ax * k + c);
    r[1] = float(ay * ax * k + az * s);
    r[2] = float(az * ax * k - ay * s);
    r[4] = float(ax * ay * k - az * s);
    r[5] = float(ay * ay * k + c);
    r[6] = float(az * ay * k + ax * s);
    r[8] = float(ax * az * k + ay * s);
    r[9] = float(ay * az * k - ax * s);
    r[10] = float(az * az * k + c);
    mMatrix = multiply(mMatrix, r);
}

void MeshWriter::pushMatrix()
{
    mStack.push_back(mMatrix);
}

void MeshWriter::popMatrix()
{
    // A pop without a matching push leaves the current matrix as it is.
    if (mStack.empty())
        return;
    mMatrix = mStack.back();
    mStack.pop_back();
}

// The product a times b, in which b acts on a vertex before a. It is summed into a separate array,
// as callers pass mMatrix and store the result back into it.
MeshWriter::Matrix MeshWriter::multiply(const Matrix& a, const Matrix& b)
{
    Matrix result{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int i = 0; i < 4; ++i)
                sum += a[4 * i + row] * b[4 * column + i];
            result[4 * column + row] = sum;
        }
    return result;
}
