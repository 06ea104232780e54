#pragma once

#include "Objects/ZTGLObject.h"

// The scene object of a folder of the sprite tree. Its transformation applies to everything inside the
// folder; it passes three render settings on to its children and, while selected, collects the bounding
// box of everything inside it in its own coordinate system.
class ZTGLGroup : public ZTGLObject
{
public:
    // An empty box has min above max by this much on every axis.
    static constexpr float kEmptyBoxExtent = 1.0e6f;

    ZTGLGroup();
    ~ZTGLGroup() override;

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;

    static int GetCastKind() { return kCastKindGroup; }
    // Position, rotation, size, rotation centre, anchor, fade, volume and the link offset.
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool AcceptsValuesOnPos(int indexOrTag) const override;
    bool CanMapFace(int) const override { return false; }
    int GetSlices() const override { return -1; }

    // Passed on to the children; the folder's own flags stay as they are.
    void SetReceiveLights(bool receive) override;
    void SetDepth(bool depth) override;
    void SetShowInternalFaces(bool show) override;

    void SetSelected(bool selected) override;
    void SetSelectedMulti(bool selectedMulti) override;
    using ZTGLObject::SetMakeBoundingBox;
    // Makes every sprite below the folder report its box to this folder (YES) or to none (NO).
    void SetMakeBoundingBox(bool collect);
    // A nested folder reports nothing itself; its contents report to the selected folder.
    void MakeBoundingBox(const double*) override {}

    // The start of the folder's drawing in a frame, with the modelview after its transformation: while
    // selected, the box is emptied and will be collected in that coordinate system.
    void BeginBoundingBoxWithModelView(const double* folderModelView);
    // The folder draws nothing itself: its drawing begins the box in the current modelview, and it has
    // no textures to reset and no outline of its own (the frame drawing draws its box after its contents).
    void DrawFaces() override;
    void ResetTex() override {}
    void DrawStrokeLines() override {}
    // Widens the box by the point placed by the matrix.
    void CheckMinMaxPointWithModelViewMatrix(const float* point, const double* matrix);
    void SetMinMaxSelectedGroup(const float* point);
    const double* selectedGroupModelMatrix() const { return mSelectedGroupModelMatrix; }
    const float* selectedGroupBoxMin() const { return mSelectedGroupBoxMin; }
    const float* selectedGroupBoxMax() const { return mSelectedGroupBoxMax; }
    // Whether the collected box can be drawn: something reported, in an invertible coordinate system.
    bool hasBoundingBox() const;
    // Draws the collected box as a wire cube, with the anchor and centre points the stage shows.
    // Needs a current OpenGL context.
    void DrawBoundingBox() const;

private:
    void resetBox();
    template <class Setting> void passToChildren(Setting setting);

    float mSelectedGroupBoxMin[3];
    float mSelectedGroupBoxMax[3];
    double mSelectedGroupModelMatrix[16];
    // A folder of size 0 has no inverse modelview, so nothing can be placed in its coordinates.
    bool mHasInvertibleModelView = true;
};
