#pragma once

#include "ObjectKinds/ScriptHotKeys.h"
#include "Objects/ZTGLObject.h"

#include <QString>

#include <optional>

// The interactive script: waits for one event (a key, a click, its sprite's first or last frame) during
// playback, then runs one action (open or request a web address, jump to a frame or to a sprite's start or
// end, stay, quit, resize the stage, full screen, open another document), and is disarmed by its exit
// conditions (a click, an exit key, seconds, a number of runs). It is a sprite of its own or attached to
// another object, whose per-frame placement and media start reach it. Jumps go through
// gPendingPlayBackTime, which the clock takes on its next tick. It draws nothing.
//
// Actions that reach outside the program run in a safe form: web addresses only over http and https
// (mailto too for opening), each allowed by the user for the document; the old platform's script language
// never runs; another document opens only when it is a regular ".ovx" file outside hidden folders. An
// action that cannot run is told to the user once (ScriptActionServices::actionCannotRun), with the reason.
class ZTGLScript : public ZTGLObject
{
public:
    enum ScriptEvent
    {
        kEventNone = -1,
        kEventKey = 0,
        kEventClick = 1,
        kEventFirstFrame = 2,
        kEventLastFrame = 3,
    };
    enum ScriptAction
    {
        kActionOpenUrl = 0,
        kActionRequestUrl = 1,
        kActionAppleScript = 2,
        kActionGoToFrame = 3,
        kActionGoToSpriteStart = 4,
        kActionGoToSpriteEnd = 5,
        kActionStay = 6,
        kActionQuit = 7,
        kActionStageSize = 8,
        kActionEnterFullScreen = 9,
        kActionLeaveFullScreen = 10,
        kActionToggleFullScreen = 11,
        kActionOpenDocument = 12,
    };
    // ScriptExitTags of GetExitParam and SetExitParamTo.
    enum ExitTag
    {
        kTagAppendHotKey = 204,
        kTagExitIfClick = 206,
        kTagExitIfPressKey = 207,
        kTagExitAfterSeconds = 208,
        kTagExitAfterRepetitions = 209,
    };
    static constexpr int kMaxLinkLength = 65536;
    static constexpr int kMaxRepetitions = 1000000;
    static constexpr float kMaxExitSeconds = 1e7f;
    static constexpr int kMaxStageSide = 16384;

    ZTGLScript();
    ~ZTGLScript() override;

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    void InitVariables();
    Dict GetCastDict() const override;
    // The whole dictionary, whatever keys are asked for.
    Dict GetUndoCastDictWithKeys(const QStringList& keys) const override;
    void SetUndoCastDictWithDict(const Dict& undoDict) override;

    static int GetCastKind() { return kCastKindScript; }
    static void GetCastParameterFlags(CastParameterFlags& flags) { flags.fill(0); }
    int GetSlices() const override { return -1; }
    bool CanMapFace(int) const override { return false; }
    bool AcceptsValuesOnPos(int) const override { return false; }
    void SetMakeBoundingBox(ZTGLGroup*) override {}

    // ---- The go-to sprite of actions 4 and 5 ----

    void LinkMeToSpritesWithDict(const HierarchicalIndex* index) override;
    void RemoveAllLinksToMe(ObjectSprite* sprite) override;
    // Null or the script's own sprite leaves none.
    void LinkSpriteToGoToSprite(ObjectSprite* sprite);
    ObjectSprite* GetSpriteToGoStartOrEnd() const { return gLinkedSpriteToGo; }

    // ---- Settings (the inspector's script pane) ----

    int GetEvent() const { return gEvent; }
    void SetEvent(int event) override;
    QString GetHotKeysString() const { return gHotKeys.string(); }
    void SetHotKeysString(const QString& keys) { gHotKeys.setString(keys); }
    QString GetExitHotKeysString() const { return gExitHotKeys.string(); }
    void SetExitHotKeysString(const QString& keys) { gExitHotKeys.setString(keys); }
    const ScriptHotKeys& hotKeys() const { return gHotKeys; }
    const ScriptHotKeys& exitHotKeys() const { return gExitHotKeys; }
    int GetAction() const { return gAction; }
    void SetAction(int action);
    QString GetLink() const { return gLink; }
    void SetLink(const QString& link);
    bool GetExitParam(int tag) const;
    void SetExitParamTo(int tag, bool on);
    float GetExitAfterSeconds() const { return gExitAfterSecondsValue; }
    void SetExitAfterSeconds(float seconds);
    int GetExitAfterRepetitions() const { return gExitAfterRepetitionsValue; }
    void SetExitAfterRepetitions(int repetitions);
    bool scriptAttachedToObject() const { return gScriptAttachedToObject; }
    int stageWidth() const { return gSetStageWidht; }
    int stageHeight() const { return gSetStageHeight; }

    // ---- Running ----

    // Arms the script: every run of this arming is still to come.
    void StartMedia(int mode) override;
    void StopMedia() override { mCastMediaIsAnimating = false; }
    void SetMediaTime(float) override {}
    void PlaceObjectWithSpriteCodeAndTime(const SpriteValueTables* tables, int frame) override;
    void ManageEventKeyDown(int frame);
    void ExecuteAction(int frame);
    void ManageExitEventKeyDown(int frame);
    void ExecuteExitAction();

    int repetitionsToDo() const { return gRepetitionsToDo; }
    int framesDone() const { return gFramesDone; }
    bool firstEvent() const { return gFirstEvent; }

    // Whether action 12 may open the path (made absolute from the document's folder): a regular file with
    // the extension "ovx" (any case), no part of whose path is hidden.
    static bool isOpenableDocument(const QString& absolutePath);
    // The frame a Go to Frame link names: the whole number it starts with, blanks before it and anything
    // after it passed over ("12.5" is 12), held at the largest int; 0 for a negative number or none.
    static int frameOfLink(const QString& link);

private:
    void readCastDict(const Dict& dict);
    void CompileAppleScript();
    void placeWhilePlaying(int frame);
    void placeWhileExporting(int frame);
    bool clickExit();
    void runAction();
    void runWebAction();
    void goToSpriteFrame(bool end);
    void openDocument();
    void setStageSizeFromLink();
    bool keyWasReleased() const;
    static QString tr(const char* text);
    QString scriptName() const;
    // The user hears once of an action that cannot run here, until the action or its link changes.
    void tellCannotRun(const QString& what, const QString& why);
    int lastLocalFrame() const;

    bool gScriptAttachedToObject = false;
    ObjectSprite* gLinkedSpriteToGo = nullptr;
    int gEvent = kEventNone;
    ScriptHotKeys gHotKeys;
    ScriptHotKeys gExitHotKeys;
    int gAction = kActionOpenUrl;
    QString gLink;
    bool gAppendHotKey = false;
    bool gExitIfClickOn = false;
    bool gExitIfPressKeyOn = false;
    bool gExitAfterSecondsOn = false;
    bool gExitAfterRepetitionsOn = false;
    float gExitAfterSecondsValue = 10.0f;
    int gExitAfterRepetitionsValue = 1;
    int gRepetitionsToDo = 0;
    int gFramesDone = 0;
    bool gFirstEvent = false;
    int gSetStageWidht = 1000;
    int gSetStageHeight = 500;
    std::optional<double> gStartTime;
    std::optional<HierarchicalIndex> linkedSpriteToGoHierarchicalIndex;
    bool mToldCannotRun = false;
};
