#pragma once

#include "Objects/AimedLinkPair.h"
#include "Objects/AimedSpriteLinks.h"
#include "Objects/InspectorTag.h"
#include "Objects/LightRecord.h"
#include "Objects/OpenGLLightAllocator.h"
#include "Objects/SpriteObjectHooks.h"
#include "Objects/StageDrag.h"
#include "Objects/ZTGLObject.h"

#include <QPointF>

#include <optional>

// The light scene object. Its sprite animates source, target, spot angle, focus, decay and three colours
// (parameters 25-45). It takes an OpenGL light number from the program's OpenGLLightAllocator and, while its
// sprite plays and its timeline item is on, sets that light every frame, so it lights everything drawn after
// it. Without a free number it stays dark. Source and target can each follow another sprite.
class ZTGLLight : public ZTGLObject, public AimedSpriteLinks, public SpriteObjectHooks
{
public:
    enum LightKind
    {
        kDirectional = 0,
        kPoint = 1,
        kSpot = 2
    };
    enum Parameter
    {
        kSourceX = 25,
        kTargetX = 28,
        kSpotAngle = 31,
        kFocus = 32,
        kDecay = 33,
        kAmbientR = 34,
        kDiffuseR = 38,
        kSpecularR = 42,
        kLastLightParameter = 45,
    };
    enum LightTag
    {
        kTagKind = InspectorTag::kLightKind,
        kTagSourceLinkField = InspectorTag::kLightSourceLink,
        kTagTargetLinkField = InspectorTag::kLightTargetLink
    };

    ZTGLLight();
    ~ZTGLLight() override;

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    Dict GetUndoCastDictWithKeys(const QStringList& keys) const override;
    void SetUndoCastDictWithDict(const Dict& undoDict) override;

    static int GetCastKind() { return kCastKindLight; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool AcceptsValuesOnPos(int indexOrTag) const override;
    int GetSlices() const override { return -1; }

    float GetTimeParameter(int tag) const override;
    void SetTimeParameterTo(int tag, float value) override;
    float GetMax(int parameter) const;
    float GetMin(int) const { return 0.0f; }

    // ---- Links of source and target ----

    // False, and the link left as it was, when following the sprite would close a loop.
    bool LinkSourceToSprite(ObjectSprite* sprite);
    bool LinkTargetToSprite(ObjectSprite* sprite);
    bool targetLinkHeld() const { return mAimedLinks.held(AimedLinkPair::kTargetEnd); }
    ObjectSprite* mSourceSprite() const { return mAimedLinks.sprite(AimedLinkPair::kAimEnd); }
    ObjectSprite* mTargetSprite() const { return mAimedLinks.sprite(AimedLinkPair::kTargetEnd); }
    QString GetSourceLinkedSpriteName() const;
    QString GetTargetLinkedSpriteName() const;
    void LinkMeToSpritesWithDict(const HierarchicalIndex* index) override;
    void RemoveAllLinksToMe(ObjectSprite* sprite) override;
    ObjectSprite* sourceSprite() const override { return mSourceSprite(); }
    ObjectSprite* targetSprite() const override { return mTargetSprite(); }

    // ---- Switching ----

    // The timeline item's check box. Acts on the current context; the other stage views are told to
    // send their lights again.
    void SetLigthOnOff(bool on) override;
    bool mLightOn() const { return mSwitchedOn; }
    void StartMedia(int mode) override;
    void StopMedia() override;
    void SetMediaTime(float) override {}
    // The OpenGL light offset from GL_LIGHT0, none while the light has no number (it is dark then).
    std::optional<int> lightNumber() const;
    const LightRecord& gLight() const { return mRecord; }
    const float* sourcePos() const { return mSourcePos; }
    const float* targetPos() const { return mTargetPos; }
    // The spot cut-off sent to OpenGL: half the spot angle for a spot, clamped to [0, 90]; 180 otherwise.
    float spotCutoff() const;

    // ---- Frame ----

    void PlaceObjectWithSpriteCodeAndTime(const SpriteValueTables* tables, int frame) override;
    void CalculatePositionAtSpriteTime(const SpriteValueTables* tables, int frame) override;
    void PlaceObjectAtSpriteTime(const SpriteValueTables* tables, int frame) override;
    // Keeps the matrices of the frame for the source drag.
    void CalculateBasicMatrix();
    // Moves p by a mouse displacement d (pixels) in the light's coordinate system. `view` is the working
    // view's (its camera, whether that is orthographic, the axis key held) and `zoom` its camera's zoom;
    // for a perspective view `mouse` is the pointer position.
    void AddLocalOffsetDP(float* p, QPointF d, QPointF mouse, const StageDragView& view, float zoom) const;
    void SetDetectClickOnPoint(bool detect) { mDetectClickOnPoint = detect; }
    // The matrices CalculateBasicMatrix kept: those the source and target icons are projected with.
    const double* basicModelMatrix() const { return mModelMatrix; }
    const double* basicProjMatrix() const { return mProjMatrix; }
    const int* basicViewport() const { return mViewport; }

    // ---- Stage drawing ----

    void DrawPathsAndTime(const SpriteValueTables* tables);
    void DrawIcons();
    // The cone's radius at the target for the spot angle; 0 when the angle leaves no finite cone.
    static float coneRadius(float distance, float spotAngle);
    // The spot's cone in the current model-view matrix: its rim around the target, four lines to the source.
    static void DrawSpotCone(const float* source, const float* target, float radius);
    bool ClickedOnEyeIcon(QPointF point, const double* modelview, const double* projection,
                          const int* viewport) const;
    bool ClickedOnTargetIcon(QPointF point, const double* modelview, const double* projection,
                             const int* viewport) const;

private:
    void setKind(int kind);
    void applySwitch();
    void addLinkedPoint(AimedLinkPair::End end, int globalFrame, float* point, bool held) const;
    void sendToOpenGL(int number);
    void drawPath(const SpriteValueTables& tables, int firstParameter, AimedLinkPair::End end);
    void drawCone();
    bool isInSpriteSpan() const;

    AimedLinkPair mAimedLinks;
    bool mSwitchedOn = false;
    LightRecord mRecord;
    // The kind as the document has it, written back unchanged; mRecord holds the one it is lit and shown as.
    int mStoredKind = kDirectional;
    float mSourcePos[4] = {};
    float mTargetPos[3] = {};
    double mSourceScreenCoords[3] = {};
    double mTargetScreenCoords[3] = {};
    std::optional<OpenGLLightAllocator::Handle> mLightHandle;
    int mViewport[4] = {};
    double mModelMatrix[16] = {};
    double mModelInvMatrix[16] = {};
    double mProjMatrix[16] = {};
    double mLocModelMatrix[16] = {};
    double mLocModelInvMatrix[16] = {};
};
