#pragma once

#include "Objects/AimedLinkPair.h"
#include "Objects/AimedSpriteLinks.h"
#include "Objects/CameraRecord.h"
#include "Objects/InspectorTag.h"
#include "Objects/SpriteObjectHooks.h"
#include "Objects/StageIcon.h"
#include "Objects/ZTGLObject.h"
#include "Platform/Geometry/RGBAColor.h"

#include <QPointF>

#include <optional>

// Numbers camera objects for the whole run of the program; the application sets it to 0 at start-up.
extern int gCameraObjectCounter;

// The camera scene object. Its sprite animates eye, target, lens, fade and roll; while its fade is above 0
// and a stage view looks through the animation cameras (view camera 8), it replaces that view's viewport,
// projection and look-at for every sprite drawn after it. The navigation moves change its record and write
// the changed eye or target back into the sprite's curves at the current frame.
class ZTGLCamera : public ZTGLObject, public AimedSpriteLinks, public SpriteObjectHooks
{
public:
    enum Parameter
    {
        kEyeX = 17,
        kTargetX = 20,
        kLens = 23,
        kCamFade = 24,
        kRoll = 68,
    };
    enum CameraParameterTag
    {
        kTagDistance = InspectorTag::kCameraDistance,
        kTagOriginX = InspectorTag::kCameraOriginX,
        kTagOriginY = InspectorTag::kCameraOriginY,
        kTagWidth = InspectorTag::kCameraWidth,
        kTagHeight = InspectorTag::kCameraHeight,
        kTagBorder = InspectorTag::kCameraBorder,
        kTagEyeLinkField = InspectorTag::kCameraEyeLink,
        kTagTargetLinkField = InspectorTag::kCameraTargetLink,
    };
    // The distance of a new camera from the origin.
    static constexpr float kNewCameraDistance = 928.0f;

    ZTGLCamera();
    ~ZTGLCamera() override;

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    Dict GetUndoCastDictWithKeys(const QStringList& keys) const override;
    void SetUndoCastDictWithDict(const Dict& undoDict) override;

    static int GetCastKind() { return kCastKindCamera; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool AcceptsValuesOnPos(int indexOrTag) const override;
    int GetSlices() const override { return -1; }

    float GetTimeParameter(int tag) const override;
    void SetTimeParameterTo(int tag, float value) override;
    void SetDepth(bool depth) override { mCamera.de = depth; }
    bool GetDepth() const override { return mCamera.de != 0; }

    // ---- Links of eye and target ----

    // False, and the link left as it was, when following the sprite would close a loop.
    bool LinkEyeToSprite(ObjectSprite* sprite);
    bool LinkTargetToSprite(ObjectSprite* sprite);
    bool targetLinkHeld() const { return mAimedLinks.held(AimedLinkPair::kTargetEnd); }
    ObjectSprite* mEyeSprite() const { return mAimedLinks.sprite(AimedLinkPair::kAimEnd); }
    ObjectSprite* mTargetSprite() const { return mAimedLinks.sprite(AimedLinkPair::kTargetEnd); }
    QString GetEyeLinkedSpriteName() const;
    QString GetTargetLinkedSpriteName() const;
    void LinkMeToSpritesWithDict(const HierarchicalIndex* index) override;
    void RemoveAllLinksToMe(ObjectSprite* sprite) override;
    ObjectSprite* eyeSprite() const override { return mEyeSprite(); }
    ObjectSprite* targetSprite() const override { return mTargetSprite(); }

    // ---- Values and moves ----

    // Eye, target, roll and lens from the curves at the current frame; false (nothing changed) when the
    // sprite has no tables or the frame lies outside it.
    bool updateValuesFromCurves();
    // The sprite's notice after it took a new dictionary or snapshot.
    void CameraUpdateValues() override { updateValuesFromCurves(); }
    void CameraAddDistanceMoveTarget(float delta, bool moveTarget);
    // Pans by a mouse movement in pixels; z is not used.
    void CameraTranslateXYZ(float x, float y, float z);
    void CameraRotateEyeXY(float x, float y);
    void CameraRotateTargetXY(float x, float y);
    void CameraRotateEyeZ(float degrees);
    void CameraSetDistance(float distance);
    float CameraGetDistance() const;
    float CameraGetCalculatedDistance();

    // ---- Settings ----

    void GetViewPort(int* viewport) const;
    // The viewport scaled to the view being drawn.
    void GetViewPortOyWiHe(int* ox, int* oy, int* wi, int* he) const;
    void SetBorderColor(const RGBAColor& colour) { mBorderColor = colour; }
    RGBAColor GetBorderColor() const { return mBorderColor; }
    void SetOrtho(bool ortho) { mCamera.ho = ortho; }
    bool GetOrtho() const { return mCamera.ho != 0; }
    void SetClearDepthBuffer(bool clear) { mCamera.cd = clear; }
    bool GetClearDepthBuffer() const { return mCamera.cd != 0; }
    bool IsMouseWithinViewPort(QPointF stagePoint) const;

    const CameraRecord& mCameraRecord() const { return mCamera; }
    int mCameraObjectID() const { return mCameraObjectNumber; }
    bool mEndEditing() const { return mWriteBackAllowed; }
    const float* mEye() const { return mEyePoint; }
    const float* mTarget() const { return mTargetPoint; }
    float mBorder() const { return mBorderWidth; }

    // ---- Frame ----

    void PlaceObjectWithSpriteCodeAndTime(const SpriteValueTables* tables, int frame) override;
    void CalculatePositionAtSpriteTime(const SpriteValueTables* tables, int frame) override;
    // Takes over the view being drawn (stage globals) while it looks through the animation cameras.
    void PlaceObjectAtSpriteTime(const SpriteValueTables* tables, int frame) override;
    // Followers follow the eye.
    void CalculateABSMatrix() override;
    // The orientation of the camera (columns u, s, d), for objects that follow it with alignment.
    void GetRotationMatrix(double* matrix) const override;
    void DrawBorder();

    // ---- Stage icons (the drags are StageIconDrag gestures) ----

    void DrawIcons();
    // Whether the view shows the icons: not while it looks through the camera sprites, nor away from the
    // sprite's span. Icons not shown take no clicks.
    bool IconsShown() const;
    // Whether the stage point lies on the icon, with the working view's matrices of its last frame.
    bool ClickedOnEyeIcon(QPointF point, const double* modelview, const double* projection,
                          const int* viewport) const;
    bool ClickedOnTargetIcon(QPointF point, const double* modelview, const double* projection,
                             const int* viewport) const;

private:
    bool hasCameraTables() const;
    std::optional<int> currentLocalFrame() const;
    void readSettings(const Dict& dict);
    void writeBack(int firstParameter, const float* point);
    void writeBackEye();
    void writeBackTarget();
    void rotateAngles(float x, float y);
    void aimedLinkChanged(AimedLinkPair::End end, ObjectSprite* sprite);
    bool isPicking() const;
    void loadProjection();
    void drawIcon(const StageIcon& icon, const double* window, float z, int markParameter);

    AimedLinkPair mAimedLinks;
    float mEyePoint[3] = {};
    float mTargetPoint[3] = {};
    float mBorderWidth = 0.0f;
    RGBAColor mBorderColor{1, 1, 1, 1};
    bool mWriteBackAllowed = false;
    // Mutable because the distance query, a read of the object's values, also stores the eye and target it
    // measured.
    mutable CameraRecord mCamera;
    int mCameraObjectNumber = 0;
    double mEyeScreenCoords[3] = {};
    double mTarScreenCoords[3] = {};
    float pox = 0, poy = 0, pwi = 0, phe = 0;
    float nOriginX = 0, nOriginY = 0;
    int nWidth = 0, nHeight = 0;
};
