#pragma once

#include <QPointF>
#include <Qt>

class CameraMoves;

// The camera drag of a stage view as a gesture: started by a mouse press or drag, fed the events that
// follow until it ends. The held key chooses the move ('1' orbit, '2' distance, '3' pan); Option switches
// to distance while held; a left click during an orbit pans until that button goes up; a key pressed while
// none is held chooses again. Modifiers are read with each move: Shift turns an orbit into a look-around
// and a distance step into a dolly, Command (Control here) turns an orbit into a roll and, on the sprite
// camera, a pan into a move of the camera's viewport. The gesture keeps gPressedKey as the keys change.
class CameraDragGesture
{
public:
    enum Action
    {
        kNoAction = 0,
        kOrbit = 1,
        kDistance = 2,
        kPan = 3,
    };
    static constexpr unsigned char kNoKey = 0xFF;

    // `cameraIndex` is the view camera moved (7 when the sprite-camera slot has no camera sprite);
    // `throughSpriteCamera` when the view stays on the sprite-camera slot and moves a camera object.
    CameraDragGesture(CameraMoves& moves, int cameraIndex, bool throughSpriteCamera, QPointF start);

    static Action CameraDragActionWithCharPressed(unsigned char key);

    // Nothing moves on these.
    void leftButtonPressed();
    void keyPressed(unsigned char key);
    void keyReleased();
    void modifiersChanged(Qt::KeyboardModifiers modifiers);
    // False when the release ends the drag.
    bool leftButtonReleased();

    void mouseMoved(QPointF point, Qt::KeyboardModifiers modifiers);

    Action action() const { return mAction; }
    int cameraIndex() const { return mCameraIndex; }

private:
    void orbit(float dx, float dy, Qt::KeyboardModifiers modifiers);

    CameraMoves& mMoves;
    int mCameraIndex;
    bool mThroughSpriteCamera;
    QPointF mPrevious;
    float mRoll;
    Action mAction;
    Action mModifierMarker;
    Action mClickMarker;
};
