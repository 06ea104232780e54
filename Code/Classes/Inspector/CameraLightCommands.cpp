/*
 * Writes camera and light settings to the sprites of the multiple selection. Each command first
 * asks showsKind whether the inspector shows a sprite of the right kind, then opens a
 * PaneCommandBracket, changes the sprites that match, counts each one and closes the bracket with
 * a singular and a plural title. Camera settings and the light's kind go to the sprite's cast
 * object, while the light's colours and spot angle are time parameters of the sprite itself.
 */
#include "Inspector/CameraLightCommands.h"

#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Inspector/PaneCommandBracket.h"
#include "Inspector/ZTInspector.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/InspectorTag.h"
#include "Objects/ZTGLCamera.h"
#include "Objects/ZTGLLight.h"

#include <QCoreApplication>

namespace Tag = InspectorTag;

namespace {

// The texts are looked up in the "ZTInspector" context. One without a translation comes back
// unchanged.
QString cameraLightCommandsText(const char* text)
{
    return QCoreApplication::translate("ZTInspector", text);
}

// The camera whose settings the switches change: a locked camera keeps them as it keeps its values and
// links, also when it is selected with others.
ZTGLCamera* cameraOfSprite(ZTSprite* sprite)
{
    // A cast object that is missing or of another class also gives null, so callers need just one
    // test to skip a sprite.
    return sprite->mSpriteKind() == kCastKindCamera && !sprite->GetLocked()
               ? dynamic_cast<ZTGLCamera*>(sprite->gCastOfSprite())
               : nullptr;
}

bool isLight(ZTSprite* sprite)
{
    return sprite->mSpriteKind() == kCastKindLight && dynamic_cast<ZTGLLight*>(sprite->gCastOfSprite());
}

bool showsKind(int kind)
{
    // The kind counts only while a sprite is selected; without one, no command starts, whatever
    // gInspectorSpriteKind holds.
    return gSpritesSelectedSprite && gInspectorSpriteKind == kind;
}

// Ties a switch's tag to its undo titles, which stay untranslated here and are translated when the
// bracket is closed.
struct SwitchNames
{
    int tag;
    const char* singular;
    const char* plural;
};

constexpr SwitchNames kCameraSwitches[] = {
    {Tag::kCameraBorderColor, "Set Camera Border Color", "Set Cameras Border Color"},
    {Tag::kCameraOrtho, "Set Camera Ortho", "Set Cameras Ortho"},
    {Tag::kCameraDepth, "Set Camera Depth", "Set Cameras Depth"},
    {Tag::kCameraClearDepthBuffer, "Set Camera Clear Buffer", "Set Cameras Clear Buffer"}};

// The result points into the constant table and stays valid; a tag outside the table gives null.
const SwitchNames* switchNamesOf(int tag)
{
    for (const SwitchNames& names : kCameraSwitches) {
        if (names.tag == tag)
            return &names;
    }
    return nullptr;
}

} // namespace

void CameraLightCommands::ChooseCameraBorderColor(const RGBAColor& colour) const
{
    if (!showsKind(kCastKindCamera))
        return;
    PaneCommandBracket bracket(Tag::kCameraBorderColor);
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        if (ZTGLCamera* camera = cameraOfSprite(sprite)) {
            camera->SetBorderColor(colour);
            bracket.count();
        }
    }
    // Needs no null test as long as the table keeps its row for the border colour.
    const SwitchNames* names = switchNamesOf(Tag::kCameraBorderColor);
    bracket.close(cameraLightCommandsText(names->singular), cameraLightCommandsText(names->plural));
}

void CameraLightCommands::ChooseCameraSwitch(int tag, bool on) const
{
    const SwitchNames* names = switchNamesOf(tag);
    // The border colour has a row in the table but is no on/off switch. Without this test its tag
    // would reach the last branch below and set the clearing of the depth buffer.
    if (!names || tag == Tag::kCameraBorderColor || !showsKind(kCastKindCamera))
        return;
    PaneCommandBracket bracket(tag);
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        ZTGLCamera* camera = cameraOfSprite(sprite);
        if (!camera)
            continue;
        if (tag == Tag::kCameraOrtho) {
            camera->SetOrtho(on);
            camera->CameraUpdateValues();
            // Only the sprite the inspector shows updates the field; the other changed cameras
            // leave it alone. The distance is read after SetOrtho and CameraUpdateValues, so it
            // goes with the new projection.
            if (sprite == gSpritesSelectedSprite && mViews.showCameraDistance)
                mViews.showCameraDistance(sprite->GetTimeParameter(Tag::kCameraDistance), camera->GetOrtho());
        } else if (tag == Tag::kCameraDepth) {
            camera->SetDepth(on);
        } else {
            // Only kCameraClearDepthBuffer can arrive here, because the checks at the top let
            // through just three tags. A new row in the table needs a branch of its own.
            camera->SetClearDepthBuffer(on);
        }
        bracket.count();
    }
    bracket.close(cameraLightCommandsText(names->singular), cameraLightCommandsText(names->plural));
}

void CameraLightCommands::ChooseSpriteLightColor(int tag, const RGBAColor& colour) const
{
    if (!showsKind(kCastKindLight))
        return;
    const QString which = tag == Tag::kLightAmbientRed   ? cameraLightCommandsText("Ambient")
                          : tag == Tag::kLightDiffuseRed ? cameraLightCommandsText("Diffuse")
                                                         : cameraLightCommandsText("Specular");
    // Components are scaled to percent, so 0.5 becomes 50.
    const float percent[] = {colour.r * 100.0f, colour.g * 100.0f, colour.b * 100.0f, colour.a * 100.0f};
    PaneCommandBracket bracket(tag);
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        if (!isLight(sprite))
            continue;
        // A colour's four parameters have consecutive tags in the order red, green, blue, alpha:
        // the well with tag 38 writes 38, 39, 40 and 41.
        for (int component = 0; component < 4; ++component)
            sprite->SetTimeParameterTo(tag + component, percent[component]);
        bracket.count();
    }
    bracket.close(cameraLightCommandsText("Set Light %1 Color").arg(which), cameraLightCommandsText("Set Lights %1 Color").arg(which));
}

void CameraLightCommands::ChooseSpriteLightKind(int kind) const
{
    if (!showsKind(kCastKindLight))
        return;
    const QString singular = cameraLightCommandsText("Set Light Kind");
    const QString plural = cameraLightCommandsText("Set Lights Kind");
    {
        // The inner scope ends this bracket's life before the one for the spot angle is opened, so
        // the two steps do not overlap.
        PaneCommandBracket bracket(Tag::kLightKind);
        for (ZTSprite* sprite : gMultiSelectedSprites) {
            if (!isLight(sprite))
                continue;
            sprite->gCastOfSprite()->SetTimeParameterTo(Tag::kLightKind, float(kind));
            bracket.count();
        }
        bracket.close(singular, plural);
    }
    // The spot angle is a curve of the sprite: a step of its own, so that undo restores kind and angle
    // one after the other.
    PaneCommandBracket bracket(Tag::kLightSpotAngle);
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        if (!isLight(sprite))
            continue;
        // A spot (kind 2) starts with an angle of 60; directional and point lights get 360.
        sprite->SetTimeParameterTo(Tag::kLightSpotAngle, kind == 2 ? 60.0f : 360.0f);
        bracket.count();
    }
    // Called once after both loops, so the refreshed inspector finds the new kind and the new
    // angle together.
    if (mViews.refresh)
        mViews.refresh();
    bracket.close(singular, plural);
}
