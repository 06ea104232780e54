#pragma once

#include "Platform/PropertyList/Value.h"

#include <QByteArray>

#include <functional>
#include <optional>

class ZTGLObject;

// The texture clipboard, "OVTexturePboardType": one texture slot's TextureDict with the face and unit of
// the well it came from ("mFaceIndex", "mTexIndex"), as a binary property list. Wells write it on Copy and
// on drags; any program can put bytes under the type, so reading bounds the size, refuses anything that
// is not such a dictionary and keeps only the slot keys a TextureDict has. Beside the stored paths,
// "mediaFiles" names the files they meant where the slot was copied, by their absolute paths: a bare name, a
// document's own form, would name a file of whichever document the slot is pasted into.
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
        // The absolute path each stored path ("mapPath", "movieHRPath") meant where the slot was copied.
        Dict files;
    };

    // Empty when the object has no such slot.
    static QByteArray encode(const ZTGLObject& object, int face, int unit);
    static std::optional<Slot> decode(const QByteArray& data);
    // Makes a decoded slot name its files as the document pasted into stores them: a stored path that means
    // the same file here stays as it is; any other is replaced by what `bringIn` answers for the file it
    // meant (the file copied into the folder, or refused with an empty answer). A slot that does not say
    // which files it meant keeps its paths. Answers the file refused, or an empty string.
    static QString NameMediaInDocument(Slot& slot, const std::function<QString(const QString&)>& bringIn);
};
