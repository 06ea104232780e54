#pragma once

#include "PrimitiveGeometry.h"
#include "ZTGLObject.h"

// The pie: a slice of a cylinder between a start and a sweep angle (parameters 51, 52), optionally
// hollowed by an inner radius in stage units (53).
class ZTGLCake : public ZTGLObject
{
public:
    ZTGLCake();
    ~ZTGLCake() override;

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    static int GetCastKind() { return kCastKindPie; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool CanMapFace(int face) const override;
    bool AcceptsValuesOnPos(int indexOrTag) const override;
    void Init3DParametersArray() override;

    // Folds the angles, then builds every face.
    void CreateLists() override;
    void SetDefaultFillMode() override;
    void SetSlices(int slices) override;

    // The first step of DrawFaces; the width counts only while there is an inner radius. Needs no OpenGL.
    bool UpdateGeometryForCurrentValues();
    void DrawFaces() override;
    void DrawSelectedFaces(const QList<int>& faces) override;

    const PrimitiveGeometry& geometry() const { return mGeometry; }
    float startAngle() const { return mParameter1; }
    float sweepAngle() const { return mParameter2; }

private:
    PrimitiveGeometry mGeometry;
    float gCakeStartAngle = 0.0f;
    float gCakeSweepAngle = 0.0f;
    float gCakeInternalRadius = 0.0f;
    float gXSize = 0.0f;
};
