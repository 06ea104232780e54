#pragma once

#include "Application/DocumentViewCameras.h"
#include "Stage/ViewCameras.h"

// The document's "mCameras" are the view cameras of the main stage view: a document made or opened resets
// them and applies its own, and a saved document holds them as they are. Before the main view exists
// (and after it is gone) a set of view cameras of its own stands in, so a document read then keeps its
// cameras.
class MainViewCameras : public DocumentViewCameras
{
public:
    void InitCameras() override;
    void CameraSetArray(const ValueArray& cameras) override;
    ValueArray CameraGetArray() const override;

private:
    ViewCameras mStandIn;
};
