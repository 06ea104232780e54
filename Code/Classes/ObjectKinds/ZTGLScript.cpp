/*
 * Settings come from a cast dictionary, an undo snapshot or the setters, and the setters keep
 * dependent values in step: the stage size follows the link, and the go-to sprite is dropped when
 * the action has no use for it. StartMedia arms the script with a count of runs; each placed frame
 * then tests the event, runs the action through ExecuteAction and tests the exit conditions.
 * Disarming means setting that count to zero, which ExecuteAction checks before it acts. Mouse,
 * key and playback state are globals shared with the rest of the program, so a handled click may
 * have to be cleared here.
 */
#include "ObjectKinds/ZTGLScript.h"

#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ScriptKeyRelease.h"
#include "Animation/ZTSprite.h"
#include "ObjectKinds/ScriptActionServices.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/ObjectServices.h"
#include "Objects/ObjectSprite.h"
#include "Platform/System/Log.h"
#include "Platform/System/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// A value that is not an array gives an empty list, so a malformed entry leaves the script without
// keys instead of failing the whole read.
QStringList stringsOf(const Value& value)
{
    QStringList strings;
    if (!value.isArray())
        return strings;
    for (const Value& entry : value.array())
        strings.append(entry.toString());
    return strings;
}

// The inverse of stringsOf(), so the key entries written by GetCastDict() come back in the same
// order.
ValueArray scriptValuesOf(const QStringList& strings)
{
    ValueArray values;
    for (const QString& string : strings)
        values.push_back(Value(string));
    return values;
}
} // namespace

ZTGLScript::ZTGLScript()
{
    mSizeW2 = mSizeH2 = mSizeD2 = 0.0f;
}

ZTGLScript::~ZTGLScript()
{
    // Unlinking takes this script's sprite off the go-to sprite's owners, which would otherwise
    // still list it after the script is gone.
    mCanDraw = false;
    LinkSpriteToGoToSprite(nullptr);
}

void ZTGLScript::InitVariables()
{
    // The action is set before SetLink() is called, because SetLink() reads the link according to
    // the action: under kActionOpenUrl it only stores the text. The go-to sprite and its address
    // are not touched here.
    gScriptAttachedToObject = false;
    gEvent = kEventNone;
    gHotKeys.setString(QString());
    gExitHotKeys.setString(QString());
    gAction = kActionOpenUrl;
    SetLink(QString());
    gAppendHotKey = gExitIfClickOn = gExitIfPressKeyOn = false;
    gExitAfterSecondsOn = gExitAfterRepetitionsOn = false;
    gExitAfterSecondsValue = 10.0f;
    gExitAfterRepetitionsValue = 1;
    gRepetitionsToDo = 0;
    gFramesDone = 0;
    gFirstEvent = false;
    gSetStageWidht = 1000;
    gSetStageHeight = 500;
    gStartTime.reset();
}

bool ZTGLScript::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    // The copy forces the surface count to 0 before the base class sees it, whatever the
    // dictionary says, since a script has no faces.
    Dict dict = castDict;
    dict.set("mTotSurfaces", 0);
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    mSizeW2 = mSizeH2 = mSizeD2 = 0.0f;
    InitVariables();
    readCastDict(dict);
    // Only the address is kept at this point. LinkMeToSpritesWithDict() turns it into a sprite
    // later, when the sprites it may name can be looked up.
    if (dict.contains("gLinkedSpriteToGoHierarchicalIndex"))
        linkedSpriteToGoHierarchicalIndex =
            HierarchicalIndex::fromValue(dict.value("gLinkedSpriteToGoHierarchicalIndex"));
    // Setting the action to itself applies what depends on it: a web action gets its single run,
    // and an address read for an action that does not go to a sprite is dropped again.
    SetAction(gAction);
    mCanDraw = true;
    return true;
}

// Every key is optional; the order matters: the link is read once the action is known.
void ZTGLScript::readCastDict(const Dict& dict)
{
    // The event and the action are taken as they stand. A number outside the enums matches no
    // branch in the placement or in runAction(), so such a script does nothing.
    if (dict.contains("gEvent"))
        gEvent = dict.getInt("gEvent");
    if (dict.contains("gHotKeys"))
        gHotKeys.setEntries(stringsOf(dict.value("gHotKeys")));
    if (dict.contains("gAction"))
        gAction = dict.getInt("gAction");
    // With the stage size action already read, SetLink() turns "800 x 600" into 800 by 600 here.
    // Read before the action, the same text would be stored without setting the size.
    if (dict.contains("gLink"))
        SetLink(dict.getString("gLink"));
    if (dict.contains("gAppendHotKey"))
        gAppendHotKey = dict.getBool("gAppendHotKey");
    if (dict.contains("gExitIfClickOn"))
        gExitIfClickOn = dict.getBool("gExitIfClickOn");
    if (dict.contains("gExitIfPressKeyOn"))
        gExitIfPressKeyOn = dict.getBool("gExitIfPressKeyOn");
    if (dict.contains("gExitHotKeys"))
        gExitHotKeys.setEntries(stringsOf(dict.value("gExitHotKeys")));
    if (dict.contains("gExitAfterSecondsOn"))
        gExitAfterSecondsOn = dict.getBool("gExitAfterSecondsOn");
    // The number goes through its setter, so a stored value is held to the same range as one typed
    // in the inspector.
    if (dict.contains("gExitAfterSecondsValue"))
        SetExitAfterSeconds(dict.getFloat("gExitAfterSecondsValue"));
    if (dict.contains("gExitAfterRepetitionsOn"))
        gExitAfterRepetitionsOn = dict.getBool("gExitAfterRepetitionsOn");
    if (dict.contains("gExitAfterRepetitionsValue"))
        SetExitAfterRepetitions(dict.getInt("gExitAfterRepetitionsValue"));
    if (dict.contains("gScriptAttachedToObject"))
        gScriptAttachedToObject = dict.getBool("gScriptAttachedToObject");
}

Dict ZTGLScript::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", "ZTGLScript");
    dict.set("gEvent", gEvent);
    dict.set("gHotKeys", scriptValuesOf(gHotKeys.entries()));
    dict.set("gAction", gAction);
    dict.set("gLink", gLink);
    dict.set("gAppendHotKey", gAppendHotKey);
    dict.set("gExitIfClickOn", gExitIfClickOn);
    dict.set("gExitIfPressKeyOn", gExitIfPressKeyOn);
    dict.set("gExitHotKeys", scriptValuesOf(gExitHotKeys.entries()));
    // This switch is written as the number 1 or 0 where its neighbours are written as booleans;
    // readCastDict() reads them all with getBool().
    dict.set("gExitAfterSecondsOn", gExitAfterSecondsOn ? 1 : 0);
    dict.set("gExitAfterSecondsValue", static_cast<double>(gExitAfterSecondsValue));
    dict.set("gExitAfterRepetitionsOn", gExitAfterRepetitionsOn);
    dict.set("gExitAfterRepetitionsValue", gExitAfterRepetitionsValue);
    dict.set("gScriptAttachedToObject", gScriptAttachedToObject);
    // The address is asked for as the dictionary is made, because a sprite's place in the tree can
    // change after the link was set. If no address is found the key is left out.
    if (gLinkedSpriteToGo) {
        if (const auto index = ObjectServices::current().HierarchicalIndexOfSprite(gLinkedSpriteToGo))
            dict.set("gLinkedSpriteToGoHierarchicalIndex", index->toValue());
    }
    return dict;
}

Dict ZTGLScript::GetUndoCastDictWithKeys(const QStringList&) const
{
    // A snapshot cut down to the requested keys would lack the go-to address, and
    // SetUndoCastDictWithDict() takes a missing address to mean that there is no go-to sprite.
    return GetCastDict();
}

void ZTGLScript::SetUndoCastDictWithDict(const Dict& undoDict)
{
    ZTGLObject::SetUndoCastDictWithDict(undoDict);
    // A snapshot of another class still gives the base class its values, but none of the script's
    // own settings are read from it.
    if (undoDict.getString("className") != QLatin1String("ZTGLScript"))
        return;
    // Read ahead of readCastDict() so that the log line below shows the restored event, not the
    // one being replaced.
    if (undoDict.contains("gEvent"))
        gEvent = undoDict.getInt("gEvent");
    Log::write(QStringLiteral("ZTScript SetUndoCastDictWithDict %1, gEvent %2")
                   .arg(mSprite ? mSprite->spriteName() : QString())
                   .arg(gEvent));
    readCastDict(undoDict);
    // The snapshot is the whole dictionary, which names a go-to sprite only when there is one.
    linkedSpriteToGoHierarchicalIndex.reset();
    if (undoDict.contains("gLinkedSpriteToGoHierarchicalIndex"))
        linkedSpriteToGoHierarchicalIndex =
            HierarchicalIndex::fromValue(undoDict.value("gLinkedSpriteToGoHierarchicalIndex"));
    // The link is resolved at once, since the sprites already exist during an undo. With no
    // address this clears the present go-to sprite and takes this sprite off its owners.
    LinkMeToSpritesWithDict(nullptr);
    // Comes last because it drops the link just made when the restored action does not go to a
    // sprite.
    SetAction(gAction);
}

// ---- The go-to sprite ----

void ZTGLScript::LinkMeToSpritesWithDict(const HierarchicalIndex*)
{
    // The argument is not used; the address stored by the reader decides. When there is none, or
    // the lookup finds no sprite, the old link is removed together with its address.
    ObjectSprite* target = nullptr;
    if (linkedSpriteToGoHierarchicalIndex)
        target = ObjectServices::current().SpriteOfHierarchicalIndex(*linkedSpriteToGoHierarchicalIndex);
    LinkSpriteToGoToSprite(target);
}

void ZTGLScript::RemoveAllLinksToMe(ObjectSprite* sprite)
{
    // The link ends when either side of it goes: the sprite jumped to, or the sprite that carries
    // this script.
    if (gLinkedSpriteToGo && (sprite == gLinkedSpriteToGo || sprite == mSprite))
        LinkSpriteToGoToSprite(nullptr);
}

void ZTGLScript::LinkSpriteToGoToSprite(ObjectSprite* sprite)
{
    // The old target loses this owner before the pointer changes, and the new one gains it at the
    // end. Setting the same sprite again therefore removes and adds one owner, and the two calls
    // stay paired.
    if (gLinkedSpriteToGo && mSprite)
        gLinkedSpriteToGo->RemoveOwner(mSprite);
    // A link to the script's own sprite is stored as none; goToSpriteFrame() falls back to that
    // sprite anyway.
    gLinkedSpriteToGo = sprite == mSprite ? nullptr : sprite;
    if (!gLinkedSpriteToGo)
        linkedSpriteToGoHierarchicalIndex.reset();
    // An address read with the link may be one of another tree (a pasted archive's): the sprite's own from
    // now on, for the day the link is resolved again.
    else if (auto index = ObjectServices::current().HierarchicalIndexOfSprite(gLinkedSpriteToGo))
        linkedSpriteToGoHierarchicalIndex = index;
    if (gLinkedSpriteToGo && mSprite)
        gLinkedSpriteToGo->AddOwner(mSprite);
}

// ---- Settings ----

void ZTGLScript::SetEvent(int event)
{
    gEvent = event;
    // A click that starts the action and a click that ends it exclude each other when the event is
    // chosen here. A dictionary or SetExitParamTo() can still set both, so the placement has to
    // cope with the pair.
    if (event == kEventClick)
        gExitIfClickOn = false;
}

void ZTGLScript::SetAction(int action)
{
    gAction = action;
    // A new action may fail for a new reason, so the user may be told once more.
    mToldCannotRun = false;
    // Opening or requesting an address is done once per arming, and the stored count is made to
    // agree with that.
    if (action == kActionOpenUrl || action == kActionRequestUrl)
        gExitAfterRepetitionsValue = 1;
    if (action == kActionAppleScript)
        CompileAppleScript();
    // Both go-to actions keep the sprite, so switching between start and end does not lose it. Any
    // other action clears the pointer, the address and the ownership.
    if (action != kActionGoToSpriteStart && action != kActionGoToSpriteEnd)
        LinkSpriteToGoToSprite(nullptr);
}

void ZTGLScript::SetLink(const QString& link)
{
    // The text is cut before anything reads it, so whatever works on gLink handles at most
    // kMaxLinkLength characters.
    gLink = link.left(kMaxLinkLength);
    mToldCannotRun = false;
    if (gAction == kActionAppleScript)
        CompileAppleScript();
    // The size is worked out when the link is set, not when the action runs. SetAction() does not
    // do this, so the action has to be set before the link.
    if (gAction == kActionStageSize)
        setStageSizeFromLink();
}

// The old platform's script language has no interpreter here, and a document's text never becomes a
// command: the script is reported and never runs.
void ZTGLScript::CompileAppleScript()
{
    if (!gLink.isEmpty())
        Log::write(QStringLiteral("Cannot compile AppleScript %1").arg(gLink.left(200)));
}

int ZTGLScript::frameOfLink(const QString& link)
{
    // "+12.5" skips the plus sign, goes through 1 and 12, and stops at the point with 12. "-3"
    // stops at once and gives 0.
    const QString text = link.trimmed();
    qsizetype at = text.startsWith(u'+') ? 1 : 0;
    qint64 frame = 0;
    // The value is capped after each digit, so the next multiplication by ten always fits in 64
    // bits however long the row of digits is.
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
        frame = std::min<qint64>(frame * 10 + (text[at].unicode() - u'0'), std::numeric_limits<int>::max());
    return int(frame);
}

void ZTGLScript::setStageSizeFromLink()
{
    // The defaults go in first, so a link with fewer than three parts, such as "800x600", gives
    // 1000 by 500 and not the size of an earlier link.
    gSetStageWidht = 1000;
    gSetStageHeight = 500;
    const QStringList parts = gLink.split(QLatin1Char(' '));
    if (parts.size() < 3)
        return;
    // Parts 0 and 2 are the numbers and part 1, the sign between them, is not looked at: "800 x
    // 600" splits into "800", "x" and "600". Text that is no number reads as 0 and is raised to 1.
    gSetStageWidht = std::clamp(parts.at(0).toInt(), 1, kMaxStageSide);
    gSetStageHeight = std::clamp(parts.at(2).toInt(), 1, kMaxStageSide);
}

bool ZTGLScript::GetExitParam(int tag) const
{
    // The hot key switch is no exit condition but shares this set of tags. A tag that is not
    // listed reads as off, and SetExitParamTo() ignores it.
    switch (tag) {
    case kTagAppendHotKey:
        return gAppendHotKey;
    case kTagExitIfClick:
        return gExitIfClickOn;
    case kTagExitIfPressKey:
        return gExitIfPressKeyOn;
    case kTagExitAfterSeconds:
        return gExitAfterSecondsOn;
    case kTagExitAfterRepetitions:
        return gExitAfterRepetitionsOn;
    default:
        return false;
    }
}

void ZTGLScript::SetExitParamTo(int tag, bool on)
{
    switch (tag) {
    case kTagAppendHotKey:
        gAppendHotKey = on;
        break;
    case kTagExitIfClick:
        gExitIfClickOn = on;
        break;
    case kTagExitIfPressKey:
        gExitIfPressKeyOn = on;
        break;
    case kTagExitAfterSeconds:
        gExitAfterSecondsOn = on;
        break;
    case kTagExitAfterRepetitions:
        gExitAfterRepetitionsOn = on;
        break;
    default:
        break;
    }
}

void ZTGLScript::SetExitAfterSeconds(float seconds)
{
    // The finite test comes first because clamping would let a NaN through. The fallback of 10 is
    // the value a new script starts with.
    gExitAfterSecondsValue = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, kMaxExitSeconds) : 10.0f;
}

void ZTGLScript::SetExitAfterRepetitions(int repetitions)
{
    // Zero is allowed: StartMedia() then arms the script with no runs, and ExecuteAction() does
    // nothing.
    gExitAfterRepetitionsValue = std::clamp(repetitions, 0, kMaxRepetitions);
}

// ---- Running ----

void ZTGLScript::StartMedia(int)
{
    // gStartTime may keep an old value here without harm: the seconds test waits until gFirstEvent
    // is false, and the run that clears that flag also sets a new start time.
    mCastMediaIsAnimating = true;
    gFirstEvent = true;
    gFramesDone = 0;
    gRepetitionsToDo = gExitAfterRepetitionsValue;
}

// As the sprite's span ends: at the whole frame its start plus its duration reaches, counted from the whole
// frame of its start, so that a duration or start with a fraction still has a last frame.
int ZTGLScript::lastLocalFrame() const
{
    if (!mSprite)
        return 0;
    // A start of 2.5 and a duration of 10.7 reach 13.2, so the last frame is 13 - 2 = 11.
    // Truncating the duration alone would give 10.
    const double start = std::trunc(double(mSprite->start()));
    const double end = std::trunc(double(mSprite->start()) + double(mSprite->duration()));
    // Frames are counted from 0, so -1 matches none of them and the last-frame event does not
    // fire.
    if (!std::isfinite(start) || !std::isfinite(end))
        return -1;
    // The clamp is done in double because converting a number outside the range of int is
    // undefined.
    return int(std::clamp(end - start, -1.0, double(std::numeric_limits<int>::max())));
}

bool ZTGLScript::keyWasReleased() const
{
    // Either value is enough, since a key may bring a code without a character. Nothing in this
    // class clears them.
    return gScriptKeyCharacter != 0 || gScriptKeyCode != 0;
}

void ZTGLScript::PlaceObjectWithSpriteCodeAndTime(const SpriteValueTables*, int frame)
{
    if (!mCanDraw)
        return;
    // Playback is tested first, so when both flags are set the script acts as in playback. When
    // neither is set, placing a frame runs no action.
    if (gIsPlaying)
        placeWhilePlaying(frame);
    else if (gIsExporting)
        placeWhileExporting(frame);
}

void ZTGLScript::placeWhilePlaying(int frame)
{
    ObjectSprite* clicked = gClickedSprite;
    // One placement tests a single event and then the exit conditions. The order matters: a first
    // run clears gFirstEvent, and the tests below depend on that flag.
    if (gEvent == kEventFirstFrame && frame == 0) {
        ExecuteAction(0);
    } else if (gEvent == kEventLastFrame && frame == lastLocalFrame()) {
        ExecuteAction(frame);
    } else if (gEvent == kEventKey && keyWasReleased()) {
        // Once the script has run, a click on a script that also exits by click is left for
        // clickExit() and does not run the action again.
        ManageEventKeyDown(frame);
    } else if (gEvent == kEventClick && gPlaybackMouseDown && !(gExitIfClickOn && !gFirstEvent)) {
        // A script with a sprite of its own answers a click anywhere. An attached one answers only
        // a click on its object and then uses the click up, so that neither the exit test below
        // nor another script placed later takes it.
        if (!gScriptAttachedToObject) {
            ExecuteAction(frame);
        } else if (clicked == mSprite) {
            ExecuteAction(frame);
            gClickedSprite = nullptr;
            gPlaybackMouseDown = false;
        }
    }
    // A click on a script that exits by click ends the placement here, whether or not it disarmed
    // anything, so keys and seconds wait for a later frame.
    if (gPlaybackMouseDown && gExitIfClickOn) {
        clickExit();
        return;
    }
    if (keyWasReleased() && gExitIfPressKeyOn) {
        // A script still waiting for its first hot key is not disarmed by an exit key. Once it has
        // run, exit keys count.
        if (!(gEvent == kEventKey && gFirstEvent))
            ManageExitEventKeyDown(frame);
        return;
    }
    // The seconds run from the first action, not from the arming. ExecuteExitAction() clears the
    // start time, so this test does not succeed again for the same arming.
    if (gExitAfterSecondsOn && !gFirstEvent && gStartTime &&
        ScriptActionServices::current().secondsNow() - *gStartTime >= gExitAfterSecondsValue)
        ExecuteExitAction();
}

// Answers whether the click disarmed the script.
bool ZTGLScript::clickExit()
{
    // A script still waiting for its first click has nothing to end, so it stays armed.
    if (gEvent == kEventClick && gFirstEvent)
        return false;
    if (gScriptAttachedToObject) {
        // An attached script ends only by a click on its own object; clearing the clicked sprite
        // marks that click as used.
        if (static_cast<ObjectSprite*>(gClickedSprite) != mSprite)
            return false;
        gClickedSprite = nullptr;
    }
    ExecuteExitAction();
    return true;
}

void ZTGLScript::placeWhileExporting(int frame)
{
    // Only the two frame events can start an action during an export; clicks and keys are not
    // looked at.
    if ((gEvent == kEventFirstFrame && frame == 0) ||
        (gEvent == kEventLastFrame && frame == lastLocalFrame()))
        ExecuteAction(frame);
    // Export time is counted in frames because the clock on the wall says nothing about the
    // exported film. With 10 seconds at 30 ticks a second, an action run at frame 0 ends at frame
    // 300, when 300 frames have been counted.
    if (gExitAfterSecondsOn && !gFirstEvent &&
        static_cast<double>(gFramesDone) >= static_cast<double>(gExitAfterSecondsValue) * gTicksPerSecond)
        ExecuteExitAction();
    // Counted after the tests, so the frame that runs the first action, which sets the count to 0,
    // leaves it at 1.
    ++gFramesDone;
}

void ZTGLScript::ManageEventKeyDown(int frame)
{
    if (gHotKeys.matches(gScriptKeyCharacter, gScriptKeyCode))
        ExecuteAction(frame);
}

void ZTGLScript::ManageExitEventKeyDown(int)
{
    if (gExitHotKeys.matches(gScriptKeyCharacter, gScriptKeyCode))
        ExecuteExitAction();
}

void ZTGLScript::ExecuteExitAction()
{
    // With no runs left, ExecuteAction() returns before acting until StartMedia() fills the count
    // again.
    gRepetitionsToDo = 0;
    gStartTime.reset();
}

void ZTGLScript::ExecuteAction(int)
{
    // The test is for zero or less, not zero alone: a web action sets the count to 0 itself, and
    // the decrement below can then take it to -1.
    if (gRepetitionsToDo <= 0) {
        ExecuteExitAction();
        return;
    }
    runAction();
    // Both clocks of the seconds condition start at the first run only: real time for playback,
    // counted frames for an export. Later runs do not extend the time.
    if (gFirstEvent) {
        gStartTime = ScriptActionServices::current().secondsNow();
        gFramesDone = 0;
    }
    // The count falls only when this condition is on. Starting from 3, the action runs three times
    // and the fourth event disarms the script.
    if (gExitAfterRepetitionsOn)
        --gRepetitionsToDo;
    gFirstEvent = false;
}

void ZTGLScript::runAction()
{
    ScriptActionServices& services = ScriptActionServices::current();
    switch (gAction) {
    case kActionOpenUrl:
    case kActionRequestUrl:
        // This limits the action to one address per arming even when the repetitions condition is
        // off, so an event that holds over several frames does not open the page again and again.
        gRepetitionsToDo = 0;
        runWebAction();
        break;
    case kActionAppleScript:
        tellCannotRun(tr("The script \u201c%1\u201d cannot run the script text it holds.").arg(scriptName()),
                      tr("Orvanti has no interpreter for the script languages of other systems, so this action "
                         "does nothing here. The text is kept with the animation; choose another action in the "
                         "inspector to make the script act."));
        break;
    case kActionGoToFrame:
        // A jump only leaves a request behind; the current frame is finished as it is.
        gPendingPlayBackTime = frameOfLink(gLink);
        break;
    case kActionGoToSpriteStart:
        goToSpriteFrame(false);
        break;
    case kActionGoToSpriteEnd:
        goToSpriteFrame(true);
        break;
    case kActionStay:
        // Asking for the time already reached keeps playback on this frame for as long as the
        // action is run.
        gPendingPlayBackTime = gPlayBackTime;
        break;
    case kActionQuit:
        services.terminate();
        break;
    case kActionStageSize:
        services.SetStageWindowSize(gSetStageWidht, gSetStageHeight);
        break;
    // The service offers only a switch between the two states, so entering and leaving first check
    // which one holds; otherwise entering twice would leave full screen.
    case kActionEnterFullScreen:
        if (!services.isFullScreen())
            services.FullScreenOrNormalSize();
        break;
    case kActionLeaveFullScreen:
        if (services.isFullScreen())
            services.FullScreenOrNormalSize();
        break;
    case kActionToggleFullScreen:
        services.FullScreenOrNormalSize();
        break;
    case kActionOpenDocument:
        // The button shows the clock stopped whether or not the document opens.
        PlaybackClock::StopIfPlaying();
        openDocument();
        break;
    default:
        break;
    }
}

void ZTGLScript::runWebAction()
{
    // The released key is added before the address is checked, so the check covers the text that
    // is used. A key that has only a code adds nothing.
    QString text = gLink;
    if (gAppendHotKey && gScriptKeyCharacter != 0)
        text.append(QChar(gScriptKeyCharacter));
    // Strict mode makes a malformed address invalid, where the tolerant mode would try to mend it.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A web address must name a host as well as the scheme. A mailto address has no host, so it is
    // tested apart and accepted only for opening.
    const bool web =
        (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
    const bool mail = gAction == kActionOpenUrl && scheme == QLatin1String("mailto");
    if (!url.isValid() || !(web || mail)) {
        Log::write(
            QStringLiteral("Script: refused the address \"%1\": only http and https addresses (and mailto "
                           "to open) are used")
                .arg(text.left(200)));
        tellCannotRun(tr("The script \u201c%1\u201d cannot use the address \u201c%2\u201d.")
                          .arg(scriptName(), text.left(200)),
                      gAction == kActionOpenUrl
                          ? tr("Scripts open only web addresses that begin with http:// or https://, and "
                               "mailto: addresses to write an e-mail.")
                          : tr("Scripts request only web addresses that begin with http:// or https://."));
        return;
    }
    ScriptActionServices& services = ScriptActionServices::current();
    if (gAction == kActionRequestUrl) {
        services.requestUrl(url);
        return;
    }
    // Only opening leaves full screen; a request has already returned above and keeps the stage as
    // it is.
    if (services.isFullScreen())
        services.GoBackToWindowedScreen();
    services.openUrl(url);
}

void ZTGLScript::goToSpriteFrame(bool end)
{
    // Without a go-to sprite the script jumps within its own sprite's span.
    const ObjectSprite* target = gLinkedSpriteToGo ? gLinkedSpriteToGo : mSprite;
    if (!target)
        return;
    // The end is one frame past the span: a start of 10 and a duration of 20 give frame 31.
    const float frame = end ? target->start() + target->duration() + 1.0f : target->start();
    // The upper bound lies below the largest int on purpose: that number has no exact float and
    // would round up to a value that does not fit. A result that is not finite goes to frame 0.
    gPendingPlayBackTime = std::isfinite(frame) ? static_cast<int>(std::clamp(frame, 0.0f, 2.0e9f)) : 0;
}

void ZTGLScript::openDocument()
{
    // The check works on the absolute path, while the log and the message quote the link as the
    // document holds it.
    const QString path = ObjectServices::current().GetAbsolutePathName(gLink);
    if (!isOpenableDocument(path)) {
        Log::write(QStringLiteral("Script: refused to open \"%1\": only a regular .ovx document that is not "
                                  "hidden is opened")
                       .arg(gLink.left(200)));
        tellCannotRun(tr("The script \u201c%1\u201d cannot open the document \u201c%2\u201d.")
                          .arg(scriptName(), gLink.left(200)),
                      tr("Scripts open only an Orvanti document (a file whose name ends in .ovx) that exists "
                         "and is not inside a hidden folder."));
        return;
    }
    ScriptActionServices::current().OpenFileFromSpriteScript(path);
}

bool ZTGLScript::isOpenableDocument(const QString& absolutePath)
{
    // The extension is compared without regard to case, so "Show.OVX" passes. These tests on the
    // text come before the one that has to look at the disk.
    const QFileInfo info(absolutePath);
    if (!info.isAbsolute() || info.suffix().compare(QLatin1String("ovx"), Qt::CaseInsensitive) != 0)
        return false;
    // The path is cleaned first, because ".." starts with a dot too: "/a/../b.ovx" becomes
    // "/b.ovx" and is accepted, while "/a/.b/c.ovx" is refused.
    const QStringList parts = QDir::cleanPath(absolutePath).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (std::any_of(parts.begin(), parts.end(),
                    [](const QString& part) { return part.startsWith(QLatin1Char('.')); }))
        return false;
    return RegularFile::exists(absolutePath);
}

QString ZTGLScript::tr(const char* text)
{
    // Gives the texts of this class their translation context; every literal passed to tr() is
    // looked up under "ZTGLScript".
    return QCoreApplication::translate("ZTGLScript", text);
}

QString ZTGLScript::scriptName() const
{
    return mSprite ? mSprite->spriteName() : QStringLiteral("Script");
}

void ZTGLScript::tellCannotRun(const QString& what, const QString& why)
{
    if (mToldCannotRun)
        return;
    // Set before the call, so that a frame placed while the message is being handled does not
    // report the same thing again. SetAction() and SetLink() clear it.
    mToldCannotRun = true;
    ScriptActionServices::current().actionCannotRun(what, why);
}
