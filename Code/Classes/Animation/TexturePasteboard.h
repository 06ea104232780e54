#pragma once

#include "Platform/PropertyList/Value.h"

#include <QByteArray>

#include <functional>
#include <optional>

class ZTGLObject;

// The texture clipboard, "OVTexturePboardType": one texture slot's TextureDict with the face and unit of
// the well it came from ("mFaceIndex", "mTexIndex"), as a binary property list. Wells write it on Copy and
// on drags; any program can put bytes under the type, so reading bounds the size, refuses anything that
// is not such a dictionary and keeps only the slot keys a TextureDict has. Its media files are named by
// their absolute paths: a bare name, a document's own form, would name a file of whichever document the
// slot is pasted into.
class TexturePasteboard
{
public:
    static constexpr const char* kType = "OVTexturePboardType";
    static constexpr qsizetype kMaxBytes = 64 * 1024;
    static constexpr qsizetype kMaxPathLength = 4096;

    struct Slot
    {
        Dict textureDict;
        int face = -1;
        int unit = -1;
    };

    // Empty when the object has no such slot.
    static QByteArray encode(const ZTGLObject& object, int face, int unit);
    static std::optional<Slot> decode(const QByteArray& data);
    // Makes a decoded slot name its files as the document pasted into stores them: a file of the document's
    // own folder by its bare name, any other absolute path as `bringIn` answers it (the file copied into the
    // folder, or refused with an empty answer). A bare name stays (it names a file of that folder). Answers
    // the path refused, or an empty string when every file has its stored name.
    static QString NameMediaInDocument(Dict& textureDict,
                                       const std::function<QString(const QString&)>& bringIn);
};
