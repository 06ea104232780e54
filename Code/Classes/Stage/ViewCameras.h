#pragma once

#include "Objects/CameraRecord.h"
#include "Platform/PropertyList/Value.h"

#include <array>

// The nine view cameras of one stage view and the index of the one in use: 0 front, 1 back, 2 left,
// 3 right, 4 top, 5 bottom (orthographic), 6 work, 7 default (perspective), 8 the slot through which the
// view looks at the animation's camera sprites. Every move acts on the current camera. Holds no widget, so
// the moves and the stored forms are the same in a stage view and in a test.
class ViewCameras
{
public:
    static constexpr int kCount = 9;
    static constexpr int kStoredCount = 8;
    static constexpr int kTopCamera = 4;
    static constexpr int kBottomCamera = 5;
    static constexpr int kWorkCamera = 6;
    static constexpr int kDefaultCamera = 7;
    static constexpr int kSpriteCamera = 8;
    static constexpr float kDefaultDistance = 928.0f;

    ViewCameras();

    static bool isValidIndex(int index) { return index >= 0 && index < kCount; }
    static bool isOrthographicView(int index) { return index >= 0 && index <= kBottomCamera; }

    // ---- Cameras and access ----

    // All nine to their defaults; camera 8 ends current. Camera 7's viewport takes the view's size.
    void InitCameras(int viewWidth, int viewHeight);
    // One camera to its defaults; it becomes current.
    void InitCamera(int index, int viewWidth, int viewHeight);
    // On the sprite-camera slot its fallback camera 7 is reset and the slot stays current.
    void ResetCurrentCamera(int viewWidth, int viewHeight);
    // False, and nothing changes, for an index outside 0..8.
    bool CameraSetView(int index);
    int mCurrentCamera() const { return mCurrent; }
    CameraRecord& current() { return mRecords[mCurrent]; }
    const CameraRecord& current() const { return mRecords[mCurrent]; }
    CameraRecord& record(int index) { return mRecords[index]; }
    const CameraRecord& record(int index) const { return mRecords[index]; }
    std::array<CameraRecord, kCount>& records() { return mRecords; }
    const std::array<CameraRecord, kCount>& records() const { return mRecords; }
    float CameraGetZoom() const { return current().zo; }
    bool CameraGetHorto() const { return current().ho != 0; }
    float CameraGetDistance() const { return current().di; }
    void GetViewCameras(CameraRecord* out) const;
    void SetViewCameras(const CameraRecord* in);
    // Only the work camera switches between perspective and orthographic.
    void CameraToggleOrthogonal();
    // Eye (17-19) and target (20-22) of the current camera; 0 for any other id.
    float GetTimeParameter(int id) const;

    // ---- Moves of the current camera ----

    // Orthographic: the zoom changes by d / 500 of half of itself and never reaches 0. Perspective: a step
    // of d at distance 0, else relative to the distance (d at 928); the eye moves along the view line, or
    // eye and target together (dolly).
    void CameraAddDistanceMoveTarget(float d, bool moveTarget);
    // Pans by a mouse movement in pixels of a view of the given height.
    void CameraTranslateXYZ(float x, float y, float z, int viewHeight);
    // Orbits the eye around the target by degrees.
    void CameraRotateEyeXY(float x, float y);
    // Turns the view line around the eye by degrees.
    void CameraRotateTargetXY(float x, float y);
    // Rolls the up vector to the angle in degrees.
    void CameraRotateEyeZ(float degrees);

    // Same moves on any record (the camera index selects the top and bottom pans).
    static void addDistance(CameraRecord& camera, float d, bool moveTarget);
    static void translate(CameraRecord& camera, int index, float x, float y, float z, int viewHeight);
    static void rotateEye(CameraRecord& camera, float x, float y);
    static void rotateTarget(CameraRecord& camera, float x, float y);
    static void roll(CameraRecord& camera, float degrees);

    // ---- Stored forms ----

    // One camera as "ex" … "fo".
    static Dict cameraDict(const CameraRecord& camera);
    // The document's "mCameras": cameras 0 to 7.
    ValueArray CameraGetArray() const;
    // Applies at most eight entries to cameras 0 to 7; a missing number reads 0 ("de" 1, "fo" 45).
    void CameraSetArray(const ValueArray& cameras);
    // "mCurrentCamera" and "cameras" of a view's settings; the grid and polygon mode belong to the view.
    void writeViewSettings(Dict& dict) const;
    // Each key only when present; a current camera outside 0..8 is refused; cameras 0 to 5 stay
    // orthographic whatever an entry says.
    void readViewSettings(const Dict& dict);

private:
    std::array<CameraRecord, kCount> mRecords{};
    int mCurrent = kSpriteCamera;
};
