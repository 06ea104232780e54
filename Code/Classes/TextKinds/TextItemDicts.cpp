#include "TextKinds/TextItemDicts.h"

#include "Objects/CastKind.h"
#include "Platform/Geometry/GeometryStrings.h"

namespace {

constexpr int kMaxNameLength = 32;

Dict timeDict(const QRectF& rect)
{
    Dict dict;
    const std::pair<const char*, float> values[] = {
        {"kTimeGenSizX", static_cast<float>(rect.width())},
        {"kTimeGenSizY", static_cast<float>(rect.height())},
        {"kTimeGenSizZ", 0.0f},
        {"kTimeGenAncX", 50.0f},
        {"kTimeGenAncY", 50.0f},
        {"kTimeGenAncZ", 50.0f},
        {"kTimeGenFade", 100.0f},
        {"kTimeGenVolu", 255.0f},
    };
    for (const auto& [key, value] : values)
        dict.set(key, Value(value));
    return dict;
}

} // namespace

const char* const TextItemDicts::kDefaultTextResource = ":/Text/Write Your Text Here.rtf";

QString TextItemDicts::spriteNameOf(const QString& text)
{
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
    cast.set("mScrollingFrameString", GeometryStrings::stringFromRect(rect));
    cast.set("textData", Value(rtf));
    Dict sprite;
    sprite.set("start", Value(start));
    sprite.set("duration", Value(duration));
    sprite.set("gTimeDict", timeDict(rect));
    sprite.set("castDict", cast);
    Dict item;
    item.set("onOff", Value(true));
    item.set("checkBoxEnabled", Value(true));
    item.set("locked", Value(false));
    item.set("kind", Value(static_cast<int>(kCastKind2DText)));
    item.set("name", spriteNameOf(plainText));
    item.set("spriteDict", sprite);
    return item;
}
