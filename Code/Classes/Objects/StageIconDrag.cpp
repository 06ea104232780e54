/*
 * Turns the mouse and axis-key events of one icon drag into writes to the dragged point's three
 * parameters. The constructor records the starting point and, if the object has a sprite, takes an
 * undo snapshot. An accepted move reads the current point, asks the displacement callback for a
 * vector and writes the sum through the sprite. Release compares end with start to decide whether
 * the snapshot becomes a named undo step. Both release and abandon clear mActive, after which
 * moves and key presses are ignored.
 */
#include "Objects/StageIconDrag.h"

#include "Objects/CameraLightServices.h"
#include "Objects/ObjectSprite.h"
#include "Objects/ZTGLCamera.h"

#include <QCoreApplication>

#include <cmath>

namespace {

bool isAxisKey(unsigned char key)
{
    return key == 'x' || key == 'y' || key == 'z';
}

bool strictlyInside(const QRectF& viewport, QPointF p)
{
    return viewport.x() < p.x() && p.x() < viewport.width() && viewport.y() < p.y() &&
           p.y() < viewport.height();
}

} // namespace

StageIconDrag::StageIconDrag(ZTGLObject* object, Handle handle, QPointF press, QPointF iconCentre,
                             QRectF viewport, Displacement displacement)
    : mObject(object), mHandle(handle), mPress(press), mGripOffset(iconCentre - press), mLastPointer(press),
      mViewport(viewport), mDisplacement(std::move(displacement))
{
    // Runs before currentPoint() so that the start point is read from a camera already brought up
    // to date with its curves.
    if (auto* camera = dynamic_cast<ZTGLCamera*>(mObject))
        camera->updateValuesFromCurves();
    currentPoint(mStartPoint);
    // Has to come before the first parameter write, since the snapshot is what the undo step
    // returns to.
    if (ObjectSprite* sprite = mObject->sprite())
        CameraLightServices::current().MemorizeValuesForUndoWithSprites({sprite});
}

// The first of three consecutive parameter numbers for x, y and z: a camera target uses 20, 21 and
// 22.
int StageIconDrag::firstParameter() const
{
    switch (mHandle) {
    case Handle::CameraEye:
        return 17;
    case Handle::CameraTarget:
        return 20;
    case Handle::LightSource:
        return 25;
    case Handle::LightTarget:
        return 28;
    }
    return 0;
}

QString StageIconDrag::actionName() const
{
    switch (mHandle) {
    case Handle::CameraEye:
        return QCoreApplication::translate("Undo", "Change Camera Eye");
    case Handle::CameraTarget:
        return QCoreApplication::translate("Undo", "Change Camera Target");
    case Handle::LightSource:
        return QCoreApplication::translate("Undo", "Change Light Source");
    case Handle::LightTarget:
        return QCoreApplication::translate("Undo", "Change Light Target");
    }
    return {};
}

void StageIconDrag::currentPoint(float* point) const
{
    for (int i = 0; i < 3; ++i)
        point[i] = mObject->GetTimeParameter(firstParameter() + i);
}

void StageIconDrag::keyPress(unsigned char key)
{
    // The first axis key wins until keyRelease(); a second one pressed meanwhile changes nothing.
    if (!mActive || isAxisKey(mAxisKey) || !isAxisKey(key))
        return;
    mAxisKey = key;
    ObjectSprite* sprite = mObject->sprite();
    // mAxisKey is already set here, so a light source still passes the axis to later moves and
    // skips only the reset below.
    if (mHandle == Handle::LightSource || !sprite)
        return;
    // Subtracting 'x' turns the key into an index: 'y' gives 1, so a camera eye gets parameters 17
    // and 19 back and keeps 18.
    for (int i = 0; i < 3; ++i)
        if (i != key - 'x')
            sprite->SetTimeParameterTo(firstParameter() + i, mStartPoint[i]);
}

void StageIconDrag::keyRelease()
{
    mAxisKey = 0xFF;
}

void StageIconDrag::writePoint(const float* point, const float* v)
{
    ObjectSprite* sprite = mObject->sprite();
    if (!sprite)
        return;
    // The light source is written whole; the other points only where the move changed them.
    for (int i = 0; i < 3; ++i)
        if (mHandle == Handle::LightSource || v[i] != 0.0f)
            sprite->SetTimeParameterTo(firstParameter() + i, point[i]);
    if (mHandle == Handle::LightSource)
        sprite->ResetSpriteTime();
    CameraLightServices::current().ActiveParameterOutlets_UpdateValues();
}

void StageIconDrag::mouseMove(QPointF pointer, bool shift, bool command)
{
    if (!mActive || !mViewport.contains(pointer))
        return;
    // Measured from the press, not from the last move: press (100, 100) and pointer (130, 110)
    // give (130, 100). On a tie x is held.
    if (shift) {
        if (std::abs(pointer.x() - mPress.x()) > std::abs(pointer.y() - mPress.y()))
            pointer.setY(mPress.y());
        else
            pointer.setX(mPress.x());
    }
    // Compared after the shift constraint, so motion along the blocked screen axis alone counts as
    // no move.
    if (pointer == mLastPointer)
        return;
    // The grip offset keeps the icon from jumping to the pointer: pressed at (100, 100) with its
    // centre at (104, 98), a pointer at (150, 120) asks for (154, 118).
    const Move move{pointer, mLastPointer, pointer + mGripOffset, mAxisKey};
    if (!strictlyInside(mViewport, move.mouseLocation))
        return;
    float point[3];
    currentPoint(point);
    // Starts at zero, so a displacement that writes nothing leaves the point where it is.
    float v[3] = {};
    mDisplacement(point, move, v);
    // With Command the sum is cut toward zero to a multiple of ten: 47.8 becomes 40 and -47.8
    // becomes -40.
    for (int i = 0; i < 3; ++i) {
        point[i] += v[i];
        if (command)
            point[i] = std::trunc(std::trunc(point[i]) / 10.0f) * 10.0f;
    }
    writePoint(point, v);
    // Set only after a handled move, so the next move's lastPointer also spans the pointer
    // positions that were turned away above.
    mLastPointer = pointer;
}

void StageIconDrag::release()
{
    if (!mActive)
        return;
    mActive = false;
    mAxisKey = 0xFF;
    float point[3];
    currentPoint(point);
    // Compares values, not mouse travel: a point dragged away and back to exactly its start is not
    // recorded.
    const bool moved = point[0] != mStartPoint[0] || point[1] != mStartPoint[1] || point[2] != mStartPoint[2];
    // Unmoved, the snapshot is closed with no name: nothing is recorded and registration works again.
    CameraLightServices::current().RegisterUndoSpritesWithActionName(moved ? actionName() : QString());
}

void StageIconDrag::abandon()
{
    if (!mActive)
        return;
    mActive = false;
    mAxisKey = 0xFF;
    CameraLightServices::current().RegisterUndoSpritesWithActionName(QString());
}
