#pragma once

#include "ObjectKinds/OV3DSSurface.h"
#include "Objects/PrimitiveFaceBuffers.h"
#include "Objects/ZTGLObject.h"

#include <array>
#include <optional>
#include <vector>

// An imported 3DS model: one face per mesh surface, each with its own materials, textures and buffers. The
// geometry lives in the object's CastDict ("mSurfacesArray" of MeshSurfaceDict, normalised into -1..1), so a
// document never needs the model's file; the import command builds that dictionary (Model3DSImport).
// Surfaces can be copied out, appended from another model and removed.
class ZTGL3DS : public ZTGLObject
{
public:
    ZTGL3DS();
    ~ZTGL3DS() override;

    static int GetCastKind() { return kCastKind3DSModel; }
    static void GetCastParameterFlags(CastParameterFlags& flags);

    // Fails for a dictionary without any usable surface: a model with nothing to show is never made.
    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    bool CanSmoothSurface() const override { return false; }
    // The geometry comes from the file: there are no subdivisions to choose.
    int GetSlices() const override { return -1; }
    bool CanMapFace(int face) const override;
    bool AcceptsValuesOnPos(int indexOrTag) const override;
    // "mSurfacesArray" in an undo snapshot is the whole set of surfaces with their geometry, so that a
    // removal or a paste is undone, also when no surface is left.
    Dict GetUndoCastDictWithKeys(const QStringList& keys) const override;
    void SetUndoCastDictWithDict(const Dict& undoDict) override;

    // The CastDict holding only the listed surfaces, in the list's order (indexes out of range are passed
    // over).
    Dict CopySurfaces(const QList<int>& indexes);
    // Limits what GetCastDict writes to the listed surfaces (at most as many entries as the model has
    // surfaces); nothing restores every surface.
    void SetSurfacesIndexesToGet(const std::optional<QList<int>>& indexes);
    // Appends the surfaces of another model's CastDict ("mSurfacesArray"), with their materials, as they
    // are stored (already normalised in their model). Answers how many were added.
    int AddSurfaces(const Dict& castDict);
    // Puts the stored surfaces (MeshSurfaceDicts, already normalised) in place of every surface.
    void ReplaceSurfaces(const ValueArray& surfaces);
    // Removes the listed surfaces with their faces; the others keep their order and materials.
    void RemoveSurfacesWithIndexes(const QList<int>& indexes);

    const std::vector<OV3DSSurface>& surfaces() const { return m3DSSurfaces; }
    const QStringList& surfaceNames() const { return m3DSSurfaceNames; }
    std::array<float, 3> scaleFactors() const { return {gScaleFactorX, gScaleFactorY, gScaleFactorZ}; }

    // Marks the buffers for upload on the next draw (documents load with no context current).
    void CreateLists() override;
    // Need the stage's context current.
    void DrawFaces() override;
    void DrawFace(int face) override;
    void DrawSelectedFaces(const QList<int>& faces) override;

private:
    // Reads the surfaces of `surfaceDicts` that hold usable geometry (at most kMaxSurfaces) and answers
    // their dictionaries, so that faces and records stay in step.
    ValueArray LoadSurfacesFromArray(const ValueArray& surfaceDicts, const std::array<float, 3>& multipliers);
    // The MeshSurfaceDict of each index of mSurfacesIndexesToGet, from the faces' SurfaceDicts.
    ValueArray GetAllSurfaces(const Dict& baseCastDict) const;
    void readFactors(const Dict& castDict);
    // "factorScaleDict" of a stored model: measures the model again into -1..1, and gives the sprite the
    // new extents times the dictionary's "x", "y", "z" as its size, moving it so that the model stays where
    // its box was and turning it about its own centre.
    void applyFactorScale(ObjectSprite* sprite, const Dict& factors);
    void resetSurfacesIndexesToGet();
    void uploadBuffersIfNeeded();

    QStringList m3DSSurfaceNames;
    std::vector<OV3DSSurface> m3DSSurfaces;
    QList<int> mSurfacesIndexesToGet;
    PrimitiveFaceBuffers mVBOs;
    bool mBuffersNeedUpload = false;
    float gScaleFactorX = 1.0f, gScaleFactorY = 1.0f, gScaleFactorZ = 1.0f;
    float gShiftFactorX = 0.0f, gShiftFactorY = 0.0f, gShiftFactorZ = 0.0f;
};
