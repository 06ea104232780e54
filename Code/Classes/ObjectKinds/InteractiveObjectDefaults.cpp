/*
 * Builds the property dictionaries for new timeline items. The sound builder prepares a time and a
 * cast dictionary, the script builder only a cast dictionary chosen by tag; both then go through
 * itemDict, which wraps them in the sprite and item keys common to the two kinds. No state is kept
 * between calls.
 */
#include "ObjectKinds/InteractiveObjectDefaults.h"

#include "Objects/CastKind.h"

#include <QFileInfo>

Dict InteractiveObjectDefaults::itemDict(int kind, const QString& name, int start, int duration,
                                         const Dict& timeDict, const Dict& castDict)
{
    Dict sprite;
    sprite.set("start", Value(start));
    sprite.set("duration", Value(duration));
    sprite.set("gTimeDict", timeDict);
    sprite.set("castDict", castDict);
    Dict item;
    item.set("onOff", Value(true));
    item.set("checkBoxEnabled", Value(true));
    item.set("locked", Value(false));
    item.set("kind", Value(kind));
    item.set("name", name);
    item.set("spriteDict", sprite);
    return item;
}

Dict InteractiveObjectDefaults::SongItemDict(const QString& path, int start, int duration)
{
    Dict timeDict;
    timeDict.set("kTimeGenFade", Value(100.0f));
    timeDict.set("kTimeGenVolu", Value(255.0f));
    Dict castDict;
    castDict.set("className", "ZTGLSong");
    castDict.set("newObject", Value(true));
    castDict.set("songPath", path);
    // completeBaseName cuts only the last suffix, so "take.1.wav" gives the item name "take.1".
    return itemDict(kCastKindSong, QFileInfo(path).completeBaseName(), start, duration, timeDict, castDict);
}

Dict InteractiveObjectDefaults::ScriptCastDictOfTag(int tag)
{
    Dict dict;
    dict.set("className", "ZTGLScript");
    dict.set("newObject", Value(true));
    dict.set("gHotKeys", ValueArray{Value(QStringLiteral("return"))});
    // From here on these are defaults that a preset below may overwrite. gEvent has no default, so
    // a tag outside the table leaves that key absent.
    dict.set("gAction", 0);
    dict.set("gLink", QString());
    dict.set("gAppendHotKey", false);
    dict.set("gQuit", false);
    switch (tag) {
    case 4020:
        dict.set("gEvent", 2);
        dict.set("gAction", 6);
        dict.set("gExitIfClickOn", true);
        break;
    case 4021:
        dict.set("gEvent", 3);
        dict.set("gAction", 4);
        dict.set("gExitIfClickOn", false);
        dict.set("gExitAfterRepetitionsOn", false);
        dict.set("gExitAfterRepetitionsValue", 3);
        break;
    case 4022:
        dict.set("gEvent", 2);
        dict.set("gAction", 3);
        // The link is text in each preset, so this zero is a string and not a number.
        dict.set("gLink", "0");
        break;
    case 4023:
        dict.set("gEvent", 0);
        dict.set("gAction", 0);
        dict.set("gLink", QString::fromLatin1(kPresetWebAddress));
        break;
    case 4024:
        // Kept as inert text: this language never runs here.
        dict.set("gEvent", 1);
        dict.set("gAction", 2);
        // The lines of the text are separated by carriage returns alone, without line feeds.
        dict.set("gLink", "tell application \"Finder\"\r\tbeep 2\rend tell");
        break;
    default:
        break;
    }
    return dict;
}

Dict InteractiveObjectDefaults::ScriptItemDictOfTag(int tag, int start, int duration)
{
    // The empty time dictionary is still stored, so gTimeDict exists for scripts as it does for
    // sounds.
    return itemDict(kCastKindScript, QStringLiteral("Script"), start, duration, Dict(),
                    ScriptCastDictOfTag(tag));
}
