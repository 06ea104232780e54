/*
 * Builds the nested dictionaries that describe a new text object on the timeline. Each creator
 * fills a cast dictionary with its class name and rich text, and itemOf wraps it: the item holds a
 * spriteDict, which holds the timing, the castDict and the gTimeDict made by timeDict. The text is
 * stored under a key that depends on the kind.
 */
#include "TextKinds/TextItemDicts.h"

#include "Objects/CastKind.h"
#include "Platform/Geometry/GeometryStrings.h"

#include <QCoreApplication>

namespace {

constexpr int kMaxNameLength = 32;

// Only the three sizes vary between kinds; the other five entries are the same for each new text.
// All are stored as floats.
Dict timeDict(float width, float height, float depth)
{
    Dict dict;
    const std::pair<const char*, float> values[] = {
        {"kTimeGenSizX", width}, {"kTimeGenSizY", height}, {"kTimeGenSizZ", depth},  {"kTimeGenAncX", 50.0f},
        {"kTimeGenAncY", 50.0f}, {"kTimeGenAncZ", 50.0f},  {"kTimeGenFade", 100.0f}, {"kTimeGenVolu", 255.0f},
    };
    for (const auto& [key, value] : values)
        dict.set(key, Value(value));
    return dict;
}

// The shared shell of the three kinds. Start and duration go into the inner sprite dictionary,
// while name, kind and the switches stay on the item itself, which begins switched on and
// unlocked.
Dict itemOf(int kind, const QString& name, const Dict& cast, const Dict& times, int start, int duration)
{
    Dict sprite;
    sprite.set("start", Value(start));
    sprite.set("duration", Value(duration));
    sprite.set("gTimeDict", times);
    sprite.set("castDict", cast);
    Dict item;
    item.set("onOff", Value(true));
    item.set("checkBoxEnabled", Value(true));
    item.set("locked", Value(false));
    item.set("kind", Value(kind));
    item.set("name", name);
    item.set("spriteDict", sprite);
    return item;
}

} // namespace

const char* const TextItemDicts::kDefaultTextResource = ":/Text/Write Your Text Here.rtf";
const char* const TextItemDicts::kCounterResource = ":/Text/Counter.rtf";

QString TextItemDicts::spriteNameOf(const QString& text)
{
    // Cut first, then cleaned: each break character is replaced by one space, so the length stays
    // within the limit, and a carriage return with a line feed becomes two spaces.
    QString name = text.left(kMaxNameLength);
    for (QChar& character : name)
        if (character == u'\n' || character == u'\r' || character == QChar::LineSeparator ||
            character == QChar::ParagraphSeparator)
            character = u' ';
    return name;
}

Dict TextItemDicts::newTextItem(const QByteArray& rtf, const QString& plainText, const QRectF& rect,
                                int start, int duration)
{
    Dict cast;
    cast.set("className", QStringLiteral("ZTGLText"));
    cast.set("newObject", Value(true));
    cast.set("mScrollingSpeed", Value(2.0f));
    cast.set("mScrollingDirection", Value(0));
    // The whole rectangle is kept here, position included, while the time dictionary below takes
    // only its width and height.
    cast.set("mScrollingFrameString", GeometryStrings::stringFromRect(rect));
    cast.set("textData", Value(rtf));
    return itemOf(kCastKind2DText, spriteNameOf(plainText), cast,
                  timeDict(static_cast<float>(rect.width()), static_cast<float>(rect.height()), 0.0f), start,
                  duration);
}

Dict TextItemDicts::newCounterItem(const QByteArray& rtf, int start, int duration)
{
    Dict cast;
    cast.set("className", QStringLiteral("ZTGL2DCounter"));
    cast.set("newObject", Value(true));
    cast.set("textData", Value(rtf));
    // A counter has no text of its own to be named after, so it takes a translated fixed name.
    return itemOf(kCastKindCounter, QCoreApplication::translate("ZTGLManager", "Counter"), cast,
                  timeDict(300.0f, 200.0f, 0.0f), start, duration);
}

Dict TextItemDicts::new3DTextItem(const QByteArray& rtf, const QString& plainText, int start, int duration)
{
    Dict cast;
    cast.set("className", QStringLiteral("ZTGL3DText"));
    cast.set("newObject", Value(true));
    cast.set("mShowInternalFaces", Value(false));
    // 3D texts keep their RTF under this key, not under textData; code that saves or restores
    // texts of all kinds has to handle both.
    cast.set("g3DStringData", Value(rtf));
    return itemOf(kCastKind3DText, spriteNameOf(plainText), cast, timeDict(600.0f, 300.0f, 50.0f), start,
                  duration);
}
