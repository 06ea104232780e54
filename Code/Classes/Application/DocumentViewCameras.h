#pragma once

#include "Platform/PropertyList/Value.h"

// The view cameras of the main stage view as the document reader and writer see them: the "mCameras"
// of a document (eight camera dictionaries, view cameras 0 to 7).
class DocumentViewCameras
{
public:
    virtual ~DocumentViewCameras() = default;

    virtual void InitCameras() = 0;
    // Applies at most eight entries to cameras 0 to 7.
    virtual void CameraSetArray(const ValueArray& cameras) = 0;
    virtual ValueArray CameraGetArray() const = 0;
};
