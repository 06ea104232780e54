#pragma once

#include "Objects/ZTGLObject.h"
#include "PathsAndText/RevolveMesh.h"

// The lathe object (cast kind 17): one flat profile from an SVG file swept about the vertical axis. The
// sweep's start, angle and rise per turn are its animated parameters 65-67, the distance from the axis
// is the radius and the steps per full turn are the slices. The profile is kept in the dictionary
// ("gPath"), so a document needs no SVG file.
class ZTGLPathRevolve : public ZTGLObject
{
public:
    enum Parameter
    {
        kStartAngle = 65,
        kRevolveAngle = 66,
        kVerticalStep = 67
    };
    static constexpr int kMaxProfilePoints = 1000000;

    static int GetCastKind() { return kCastKindPathRevolution; }
    static void GetCastParameterFlags(CastParameterFlags& flags);

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    Dict GetUndoCastDictWithKeys(const QStringList& keys) const override;
    bool CanMapFace(int face) const override { return face == 0; }
    bool CanSmoothSurface() const override { return false; }
    bool AcceptsValuesOnPos(int indexOrTag) const override;
    void Init3DParametersArray() override;

    void SetSlices(int slices) override;
    void SetRadius(float radius) override;
    void SetTimeParameterTo(int index, float value) override;
    float GetTimeParameter(int index) const override;

    void CreateLists() override;
    void DrawFaces() override;
    void DrawFace(int face) override;
    void DrawSelectedFaces(const QList<int>& faces) override;
    void DrawBoundingBoxObjectList() override;

    const RevolveMesh& mesh() const { return mMesh; }
    const std::vector<QPointF>& profilePoints() const { return mPoints; }

private:
    Dict pathDict() const;
    // Takes the sweep the sprite placed; answers whether it changed since the mesh was built.
    bool takePlacedSweep();

    std::vector<QPointF> mPoints;
    RevolveMesh mMesh;
    float mRevolveStartAngle = 0.0f;
    float mRevolveAngle = 0.0f;
    float mRevolveVerticalStep = 0.0f;
};
