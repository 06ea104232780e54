#pragma once

#include "PrimitiveGeometry.h"
#include "ZTGLObject.h"

// A sphere that can be cut open by a horizontal and a vertical sweep and hollowed into a shell
// (parameters 46 to 50). Its own parameters live in its slots mParameter1 to mParameter5.
class ZTGLSphere : public ZTGLObject
{
public:
    ZTGLSphere();
    ~ZTGLSphere() override;

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    static int GetCastKind() { return kCastKindSphere; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool CanMapFace(int face) const override;
    bool AcceptsValuesOnPos(int indexOrTag) const override;
    void Init3DParametersArray() override;

    void CreateLists() override;
    void SetDefaultFillMode() override;
    void SetSlices(int slices) override;
    void SetTimeParameterTo(int index, float value) override;
    float GetTimeParameter(int index) const override;

    // The first step of DrawFaces: takes the frame's values of 46 to 50 into the slots and rebuilds when
    // they differ from the last build. Answers whether it rebuilt. Needs no OpenGL.
    bool UpdateGeometryForCurrentValues();
    // Need the stage's context current.
    void DrawFaces() override;
    void DrawFace(int face) override;
    void DrawSelectedFaces(const QList<int>& faces) override;

    const PrimitiveGeometry& geometry() const { return mGeometry; }

private:
    std::array<float, 5> slots() const
    {
        return {mParameter1, mParameter2, mParameter3, mParameter4, mParameter5};
    }

    PrimitiveGeometry mGeometry;
    float gCakeStartAngleH = 0.0f;
    float gCakeSweepAngleH = 0.0f;
    float gCakeStartAngleV = 0.0f;
    float gCakeSweepAngleV = 0.0f;
    float gCakeInternalRadius = 0.0f;
};
