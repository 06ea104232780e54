/*
 * Grows one box over successive include calls, then answers its measures or maps positions by it.
 * The vertices must all be included before normalise is called, since it uses the box as it stands
 * at that moment.
 */
#include "ObjectKinds/MeshBox.h"

#include <algorithm>

void MeshBox::include(const std::vector<float>& positions)
{
    for (size_t i = 0; i + 2 < positions.size(); i += 3) {
        for (size_t axis = 0; axis < 3; ++axis) {
            const double value = positions[i + axis];
            // The first vertex sets both bounds outright; comparing it with the initial zeros
            // would pull the origin into the box.
            mMin[axis] = mHasVertices ? std::min(mMin[axis], value) : value;
            mMax[axis] = mHasVertices ? std::max(mMax[axis], value) : value;
        }
        mHasVertices = true;
    }
}

std::array<float, 3> MeshBox::halfExtents() const
{
    std::array<float, 3> half{};
    for (size_t axis = 0; axis < 3; ++axis)
        half[axis] = static_cast<float>((mMax[axis] - mMin[axis]) / 2.0);
    return half;
}

std::array<float, 3> MeshBox::centre() const
{
    std::array<float, 3> centre{};
    for (size_t axis = 0; axis < 3; ++axis)
        centre[axis] = static_cast<float>((mMin[axis] + mMax[axis]) / 2.0);
    return centre;
}

void MeshBox::normalise(std::vector<float>& positions) const
{
    // Kept in double, as centre() and halfExtents() round to float and could move the outermost
    // vertices off -1 and 1.
    std::array<double, 3> centre{}, half{};
    for (size_t axis = 0; axis < 3; ++axis) {
        centre[axis] = (mMin[axis] + mMax[axis]) / 2.0;
        half[axis] = (mMax[axis] - mMin[axis]) / 2.0;
    }
    for (size_t i = 0; i + 2 < positions.size(); i += 3)
        for (size_t axis = 0; axis < 3; ++axis) {
            const double offset = positions[i + axis] - centre[axis];
            // With x from 2 to 6 the centre is 4 and the half extent 2, so 6 maps to 1 and 3 to
            // -0.5.
            positions[i + axis] = half[axis] > 0.0 ? static_cast<float>(offset / half[axis]) : 0.0f;
        }
}
