#pragma once

struct CameraRecord;

// The look-at of a camera whose eye, target and up vector may come from a document, a typed value or a curve
// passing between its keys. An eye on its target gives the look-at no direction, and an up vector along the
// view (or none) no side: either flattens the whole picture. The eye then looks down the z axis, and an up
// vector along the view is laid into the view's vertical plane (towards -z looking down, +z looking up).
class CameraLookAt
{
public:
    // Multiplies the current matrix by the look-at, as gluLookAt does.
    static void load(const float* eye, const float* target, const double* up);
    // The look-at of the record's eye, target and up vector (a stage view's camera).
    static void load(const CameraRecord& camera);
};
