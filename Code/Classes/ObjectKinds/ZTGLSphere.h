#pragma once

#include "ObjectKinds/ZTGLPrimitive.h"

// A sphere that can be cut open by a horizontal and a vertical sweep and hollowed into a shell
// (parameters 46 to 50). Its own parameters live in its slots mParameter1 to mParameter5.
class ZTGLSphere : public ZTGLPrimitive
{
public:
    ZTGLSphere();

    static int GetCastKind() { return kCastKindSphere; }
    static void GetCastParameterFlags(CastParameterFlags& flags);

    void CreateLists() override;
    void SetDefaultFillMode() override;
    void SetTimeParameterTo(int index, float value) override;
    float GetTimeParameter(int index) const override;

    // The first step of DrawFaces: takes the frame's values of 46 to 50 into the slots and rebuilds when
    // they differ from the last build. Answers whether it rebuilt. Needs no OpenGL.
    bool UpdateGeometryForCurrentValues();
    // Need the stage's context current.
    void DrawFaces() override;
    void DrawFace(int face) override;
    void DrawSelectedFaces(const QList<int>& faces) override;

private:
    std::array<float, 5> slots() const
    {
        return {mParameter1, mParameter2, mParameter3, mParameter4, mParameter5};
    }

    float gCakeStartAngleH = 0.0f;
    float gCakeSweepAngleH = 0.0f;
    float gCakeStartAngleV = 0.0f;
    float gCakeSweepAngleV = 0.0f;
    float gCakeInternalRadius = 0.0f;
};
