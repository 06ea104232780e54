/*
 * Fills the caller's array of 16 doubles with a projection or viewing matrix. The three matrix
 * functions write all 16 entries, so the array may start uninitialised. The viewing matrix gets
 * its axes from the vector helpers here.
 */
#pragma once

#include <cmath>

// Matrices built by the same formulas as gluPerspective, glOrtho and gluLookAt, so that tests need no
// OpenGL context to make them (column order, as OpenGL keeps them).
namespace MatrixFixtures {

inline void perspective(double fovyDegrees, double aspect, double zNear, double zFar, double* m)
{
    const double f = 1.0 / std::tan(fovyDegrees * M_PI / 360.0);
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0;
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (zFar + zNear) / (zNear - zFar);
    m[11] = -1.0;
    // With zNear 1 and zFar 3, m[10] is -2 and m[14] is -3: z = -1 gives -1 / 1 = -1, and z = -3
    // gives 3 / 3 = 1.
    m[14] = 2.0 * zFar * zNear / (zNear - zFar);
}

inline void ortho(double left, double right, double bottom, double top, double zNear, double zFar, double* m)
{
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0;
    m[0] = 2.0 / (right - left);
    m[5] = 2.0 / (top - bottom);
    m[10] = -2.0 / (zFar - zNear);
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[14] = -(zFar + zNear) / (zFar - zNear);
    m[15] = 1.0;
}

inline void normalize(double* v)
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

// out must not overlap a or b, whose components are still read after out[0] is written.
inline void cross(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Needs eye and target apart and up not parallel to the view, or a zero length is divided by.
inline void lookAt(const double* eye, const double* target, const double* up, double* m)
{
    double forward[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    normalize(forward);
    double side[3];
    cross(forward, up, side);
    normalize(side);
    double trueUp[3];
    cross(side, forward, trueUp);
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0;
    for (int c = 0; c < 3; ++c) {
        m[4 * c + 0] = side[c];
        m[4 * c + 1] = trueUp[c];
        m[4 * c + 2] = -forward[c];
    }
    m[15] = 1.0;
    // Uses the rotation stored just above, so that the eye itself lands on the origin.
    for (int r = 0; r < 3; ++r)
        m[12 + r] = -(m[r] * eye[0] + m[4 + r] * eye[1] + m[8 + r] * eye[2]);
}

} // namespace MatrixFixtures
