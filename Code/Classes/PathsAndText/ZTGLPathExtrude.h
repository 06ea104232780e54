#pragma once

#include "Objects/ZTGLObject.h"
#include "PathsAndText/ExtrusionBuild.h"
#include "PathsAndText/ExtrusionMesh.h"
#include "PathsAndText/ExtrusionMeshBuffers.h"
#include "PathsAndText/ExtrusionProfiles.h"
#include "PathsAndText/SVGPathDict.h"

#include <QRectF>

#include <optional>

// The solid made of one SVG outline (cast kind 16): the filled outline is a front cap at z = +1 and a
// back cap at z = -1, its edges are the walls between them. The object keeps the prepared outlines and the
// normalised arrays built from them in its dictionary, so a document needs no SVG file; the depth is the
// object's Z size.
class ZTGLPathExtrude : public ZTGLObject
{
public:
    enum Face
    {
        kFront = ExtrusionMeshBuffers::kFrontCap,
        kBack = ExtrusionMeshBuffers::kBackCap,
        kExtrusion = ExtrusionMeshBuffers::kWalls
    };

    // A new extrusion is this deep, twice the base object's half depth.
    static constexpr float kNewHalfDepth = 150.0f;

    static int GetCastKind() { return kCastKindPathExtrusion; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    // The cast dictionary the import gives a new object of one outline.
    static Dict newCastDict(const SVGPathDict& outline);
    // The next object made from the outlines, slices and normals the build was made of takes the build
    // instead of building them again; nullptr withdraws it. Used on the main thread only, around making
    // an object whose mesh was built beforehand with others at once.
    static void offerBuild(ExtrusionBuild* build);

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    Dict GetUndoCastDictWithKeys(const QStringList& keys) const override;
    bool CanMapFace(int face) const override { return face >= 0 && face < mTotSurfaces; }
    bool CanSmoothSurface() const override { return false; }
    bool AcceptsValuesOnPos(int indexOrTag) const override;

    // The extents of the outlines in drawing units and their centre, which the import places the sprite
    // at; 0 for an object read back from its stored arrays.
    float GetDeltaX(float* min, float* max) const;
    float GetDeltaY(float* min, float* max) const;

    void SetSlices(int slices) override;
    // Builds the caps and walls and marks their buffers for upload on the next draw (documents load with
    // no context current).
    void CreateLists() override;
    // Need the stage's context current.
    void DrawFaces() override;
    void DrawFace(int face) override;
    void DrawSelectedFaces(const QList<int>& faces) override;

    const std::vector<SVGPathDict>& outlines() const { return mOutlines; }
    const ExtrusionProfiles& profiles() const { return mProfiles; }
    const ExtrusionMesh& mesh() const { return mMesh; }

private:
    // Prepares the outlines and flattens them; false when nothing is left to build.
    bool createListWithPaths();
    ExtrusionBuild takeOrMakeBuild() const;
    // Keeps the outlines and what the build made, and takes the drawing's colours; false when it made
    // nothing to draw.
    bool adoptBuild(ExtrusionBuild&& build);
    // Keeps the profiles and the mesh of a build that made them.
    void keepBuild(ExtrusionBuild&& build);
    // Has the new mesh uploaded on the next draw.
    void meshBuilt();
    // The one log line of a build that leaves something undrawn: outlines past the flattening budget, or
    // caps the tessellator could not fill.
    static void logUnbuilt(const ExtrusionBuild& build);
    static void logOverBudget();
    static void logCapsNotFilled(const ExtrusionMesh& mesh);

    std::vector<SVGPathDict> mOutlines;
    ExtrusionProfiles mProfiles;
    ExtrusionMesh mMesh;
    ExtrusionMeshBuffers mBuffers;
};
