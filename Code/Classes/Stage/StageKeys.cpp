/*
 * Turns key events into commands on the current StageKeyTargets, or into undoable nudges of the
 * selection. keyDown tries its steps in a fixed order: interactive playback first, then the
 * single-character table, then the keys known by their code. The first step that takes a key ends
 * the search, and the key is left in gPressedKey for later mouse drags to read. keyUp clears that
 * memory and, during playback, hands the released key on for scripts.
 */
#include "Stage/StageKeys.h"

#include "Animation/OVUndo.h"
#include "Animation/OVUndoBracket.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ScriptKeyRelease.h"
#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CameraLightServices.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/InspectorTag.h"
#include "Objects/ZTGLObject.h"
#include "Stage/StageCommands.h"
#include "Stage/StageKeyTargets.h"
#include "Stage/StageMouseServices.h"
#include "Stage/StageSelectionCommands.h"

#include <QCoreApplication>

namespace {

// Used both as time parameter indices and as the tags of the inspector outlets to refresh, so the
// two numberings must agree.
constexpr int kNudgePosX = 0;
constexpr int kNudgePosY = 1;
constexpr int kNudgePosZ = 2;
constexpr int kNudgeRotX = 3;
constexpr int kNudgeRotY = 4;
constexpr int kNudgeRotZ = 5;
// The selected texture's map rectangle and angle, as IncrementParameterTo addresses them.
constexpr int kMapX = 0;
constexpr int kMapY = 1;
constexpr int kMapAngle = 5;
constexpr int kMapWidth = 6;
constexpr int kMapHeight = 7;
// The undo tag whose snapshot is the objects' faces ("mSurfacesArray").
constexpr int kSurfacesUndoTag = InspectorTag::kAllFaces;

// Camera slots of the single-key table: front, back, left, right, top, bottom, work, default, sprite camera.
constexpr char kCameraKeys[] = "fklrtbwds";

bool playingInteractively()
{
    return gAllowInteractivity && gIsPlaying;
}

// The position in the string is the camera index: 'f' gives 0, 't' gives 4 and 's' gives 8.
// Capitals do not match, and -1 means the key names no camera.
int cameraOfKey(unsigned char character)
{
    for (int index = 0; kCameraKeys[index] != '\0'; ++index)
        if (static_cast<unsigned char>(kCameraKeys[index]) == character)
            return index;
    return -1;
}

void addToParameter(ZTSprite& sprite, int index, float delta)
{
    sprite.SetTimeParameterTo(index, sprite.GetTimeParameter(index) + delta);
}

} // namespace

void StageKeys::keyDown(const StageKeyEvent& event)
{
    // A held key would otherwise repeat toggles such as the grid; arrows alone may repeat, to keep
    // nudging or stepping frames.
    if (event.isAutoRepeat && !event.isArrowKey())
        return;
    StageKeyTargets& targets = StageKeyTargets::current();
    if (playingInteractively()) {
        // The stage commands are off here so that keys are free for scripts; Space still gets
        // through to the timeline.
        if (event.key == Qt::Key_Space)
            targets.TimelineKeyDown(event);
        gPressedKey = event.characterIgnoringModifiers;
        return;
    }
    // Looked up without the effect of Control or Alt, so Control-t still switches to the top
    // camera, while gPressedKey gets the character with the modifiers applied.
    if (runSingleKeyCommand(event.characterIgnoringModifiers)) {
        gPressedKey = event.character;
        return;
    }
    // Space with Alt or Meta is only remembered; without this return runKeyByCode would pass it to
    // the timeline and start or stop playback.
    if (event.key == Qt::Key_Space && (event.holds(Qt::AltModifier) || event.holds(Qt::MetaModifier))) {
        gPressedKey = ' ';
        return;
    }
    runKeyByCode(event);
    gPressedKey = event.character;
}

bool StageKeys::runSingleKeyCommand(unsigned char character)
{
    StageKeyTargets& targets = StageKeyTargets::current();
    if (const int camera = cameraOfKey(character); camera >= 0) {
        targets.CameraSetView(camera);
        return true;
    }
    switch (character) {
    case 'o':
        targets.CameraToggleOrthogonal();
        return true;
    case 'a':
        targets.SetSelector(StageCommands::kArrowTool);
        return true;
    case 'p':
        targets.SetSelector(StageCommands::kPenTool);
        return true;
    case 'g':
        targets.ToggleGrid();
        return true;
    case '.':
        targets.ChoosePolygonMode();
        return true;
    case '/':
        targets.Choose4Views();
        return true;
    case ',':
        targets.ChooseShowSelectedSpriteOnly();
        return true;
    case '\'':
        targets.ChooseShowCameraIcon();
        return true;
    default:
        return false;
    }
}

void StageKeys::runKeyByCode(const StageKeyEvent& event)
{
    StageKeyTargets& targets = StageKeyTargets::current();
    switch (event.key) {
    case Qt::Key_Escape:
        if (gFullScreen)
            targets.GoBackToWindowedScreen();
        else
            targets.ClearSelection();
        return;
    case Qt::Key_Space:
    case Qt::Key_Tab:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Enter:
    case Qt::Key_Home:
    case Qt::Key_End:
        targets.TimelineKeyDown(event);
        return;
    default:
        break;
    }
    // From here only arrows count, and only while stopped. With a selection they nudge it; without
    // one, Left and Right step the time and Up and Down do nothing.
    if (gIsPlaying || !event.isArrowKey())
        return;
    if (gSpritesSelectedSprite)
        MoveSelectedObjectsToOnePixel(event.key, event.modifiers);
    else if (event.key == Qt::Key_Left || event.key == Qt::Key_Right)
        targets.MovePlayBackTime(event.key);
}

void StageKeys::keyUp(const StageKeyEvent& event)
{
    // Auto-repeat can send releases while the key is still down, and those must not clear
    // gPressedKey.
    if (event.isAutoRepeat)
        return;
    gPressedKey = StageKeyEvent::kNoKey;
    // Space leaves 0 in both globals, where another key leaves its character and code.
    if (gIsPlaying) {
        gScriptKeyCharacter = event.key == Qt::Key_Space ? 0 : event.character;
        gScriptKeyCode = event.key == Qt::Key_Space ? 0 : event.key;
    }
}

// ---- Nudge ----

void StageKeys::MoveSelectedObjectsToOnePixel(int key, Qt::KeyboardModifiers modifiers)
{
    ZTSprite* selected = gSpritesSelectedSprite;
    if (!selected || selected->GetLocked())
        return;
    // One arrow sets only one of the two, so Shift-Left gives dx -10 and dy 0.
    float dx = key == Qt::Key_Right ? 1.0f : key == Qt::Key_Left ? -1.0f : 0.0f;
    float dy = key == Qt::Key_Up ? 1.0f : key == Qt::Key_Down ? -1.0f : 0.0f;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        dx *= 10.0f;
        dy *= 10.0f;
    }
    ZTGLObject* object = selected->gCastOfSprite();
    const bool textureMap = object && object->TextureSelected() != -1;
    // A texture map lives in the objects' faces, which a sprite snapshot does not hold.
    OVUndoBracket bracket(gUndoObj, gMultiSelectedSprites, textureMap ? kSurfacesUndoTag : kNudgePosX);
    // The bracket above must open before either nudge, so that its snapshot holds the old values;
    // commit closes the step once all sprites have been handled.
    if (textureMap)
        nudgeTextureMaps(dx, dy, modifiers);
    else
        nudgeSprites(dx, dy, modifiers);
    bracket.commit(QCoreApplication::translate("StageKeys", "Geometric Change"));
}

void StageKeys::nudgeTextureMaps(float dx, float dy, Qt::KeyboardModifiers modifiers)
{
    // On macOS Qt reports the Control key as MetaModifier and the Command key as ControlModifier,
    // which is why the names look swapped.
    const bool control = modifiers.testFlag(Qt::MetaModifier);
    const bool command = modifiers.testFlag(Qt::ControlModifier);
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        ZTGLObject* object = StageSelectionCommands::editableObjectOf(sprite);
        if (!object)
            continue;
        // Control resizes the map, Command turns it with Left and Right alone, and a plain arrow
        // moves it. Control wins when both are held.
        if (control) {
            if (dx != 0.0f)
                object->IncrementParameterTo(kMapWidth, dx);
            if (dy != 0.0f)
                object->IncrementParameterTo(kMapHeight, dy);
        } else if (command) {
            if (dx != 0.0f)
                object->IncrementParameterTo(kMapAngle, dx);
        } else {
            if (dx != 0.0f)
                object->IncrementParameterTo(kMapX, dx);
            if (dy != 0.0f)
                object->IncrementParameterTo(kMapY, dy);
        }
    }
    StageMouseServices::current().UpdateMapAreaOutletsWithCurrentTexture();
}

void StageKeys::nudgeSprites(float dx, float dy, Qt::KeyboardModifiers modifiers)
{
    const bool control = modifiers.testFlag(Qt::MetaModifier);
    const bool option = modifiers.testFlag(Qt::AltModifier);
    // Which parameter each direction moves, and its sign: turns with Control, depth with Option.
    int horizontal = kNudgePosX;
    int vertical = kNudgePosY;
    float horizontalSign = 1.0f;
    float verticalSign = 1.0f;
    // The pair must be tested before Control alone, which would otherwise take it.
    // Control-Option-Right, for example, adds -1 to kNudgeRotZ, and Option-Up adds -1 to
    // kNudgePosZ.
    if (control && option) {
        horizontal = kNudgeRotZ;
        vertical = kNudgeRotX;
        horizontalSign = verticalSign = -1.0f;
    } else if (control) {
        horizontal = kNudgeRotY;
        vertical = kNudgeRotX;
        verticalSign = -1.0f;
    } else if (option) {
        vertical = kNudgePosZ;
        verticalSign = -1.0f;
    }
    // As after a drag, the inspector shows each changed value, the horizontal one first.
    const std::vector<ZTSprite*> sprites = gMultiSelectedSprites;
    // The loops run over a copy of the selection, so a change to gMultiSelectedSprites during the
    // updates cannot upset them.
    if (dx != 0.0f) {
        for (ZTSprite* sprite : sprites)
            if (sprite)
                addToParameter(*sprite, horizontal, horizontalSign * dx);
        CameraLightServices::current().SetCurrentValueToParameterOutletWithTag(horizontal);
    }
    if (dy != 0.0f) {
        for (ZTSprite* sprite : sprites)
            if (sprite)
                addToParameter(*sprite, vertical, verticalSign * dy);
        CameraLightServices::current().SetCurrentValueToParameterOutletWithTag(vertical);
    }
}
