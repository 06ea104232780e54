#pragma once

#include "Platform/PropertyList/Value.h"

#include <cstdint>
#include <set>

// Plain arithmetic on 3-component float vectors (3 consecutive floats) and 4x4 double matrices
// (16 consecutive doubles in OpenGL column order: element 4c + r is row r, column c).
// Outputs may alias inputs unless a function says otherwise.

void Vec3Sub(float* dst, const float* a, const float* b);
void Vec3Mul(float* dst, const float* a, const float* b); // component by component
void Vec3Scale(float* v, float s);
void Vec3Copy(float* dst, const float* src);
float* Vec3Add(float* dst, const float* src);
void Vec3SubInPlace(float* dst, const float* src);
void Vec3Cross(float* dst, const float* a, const float* b); // dst must differ from a and b
float Vec3Dot(const float* a, const float* b);
// A zero vector has no direction: it is left as it is.
void Vec3Normalize(float* v);
float Vec3Distance(const float* a, const float* b);
bool Vec3NearlyEqual(const float* a, const float* b); // distance below 0.01
float Vec3DistanceAbs(const float* a, const float* b);
void Vec3Abs(float* v);
// (a - b) normalised; the zero vector when a equals b.
void Vec3DirectionNormalized(const float* a, const float* b, float* out);
// Rodrigues' rotation of v about the unit axis k, counter-clockwise looking down k.
void Vec3RotateAroundAxis(float* v, const float* k, double angle);
// The unit normal of the triangle; the zero vector for a degenerate triangle.
void TriangleNormal(float* out, const float* p0, const float* p1, const float* p2);
// The flatness measure of path subdivision: distance of q from the line through p with direction d.
double PointLineDistance(const float* p, const float* d, const float* q);
// Signed area of a polygon of dictionaries with "x" and "y"; 1.0 for fewer than 3 points.
float PolygonSignedArea(const ValueArray& points);

void Mat4dIdentity(double* m);
void Mat4dCopy(double* dst, const double* src);
// Answers 1, or 0 for a singular src; dst is then the identity, so callers that ignore the answer
// never work with half-eliminated garbage.
int Mat4dInvert(const double* src, double* dst);
// dst = a x b; dst must differ from a and b. Answers a.
const double* Mat4dMultiply(double* dst, const double* a, const double* b);
// dst = m applied to (p, 1), without division by w.
void Mat4dTransformPoint(const double* m, const float* p, float* dst);
void Mat4dTransformPointInPlace(float* p, const double* m);
void Mat4dRotateVec3(const double* m, const float* v, float* dst);
void Mat4dInverseRotateVec3(const double* m, const float* v, float* dst);

// The window point of object point p (as gluProject); false when w is 0.
bool projectPoint(const double* p, const double* modelview, const double* projection, const int* viewport,
                  double* window);
// The object point at window point (x, y, depth) (as gluUnProject); false when the combined matrix
// is singular or w is 0.
bool unprojectPoint(const double* window, const double* modelview, const double* projection,
                    const int* viewport, double* object);

float ClampF(float x, float lo, float hi); // lo wins when lo > hi
double ClampD(double x, double lo, double hi);

// Model files are little-endian, and so is every host this program runs on.
float LittleEndianFloat(float value);
int32_t LittleEndianInt32(int32_t value);
uint32_t LittleEndianInt16(uint16_t value);

ValueArray IndexSetToSortedArray(const std::set<int>& indexes);
