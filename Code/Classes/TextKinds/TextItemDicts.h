#pragma once

#include "Platform/PropertyList/Value.h"

#include <QRectF>
#include <QString>

class QTextDocument;

// The timeline items of new text objects, as the creation commands insert them.
class TextItemDicts
{
public:
    // The text a new 2D text starts with.
    static const char* const kDefaultTextResource;
    // The text a new counter starts with.
    static const char* const kCounterResource;

    // A 2D text item (kind 12) of the rich text `rtf` in a frame of `rect`'s size, named after its text.
    static Dict newTextItem(const QByteArray& rtf, const QString& plainText, const QRectF& rect, int start,
                            int duration);
    // A counter item (kind 19) of the rich text `rtf`, in a box of 300 by 200.
    static Dict newCounterItem(const QByteArray& rtf, int start, int duration);
    // A 3D text item (kind 10) of the rich text `rtf`, named after its text; the object sizes it to its
    // outlines, 50 deep.
    static Dict new3DTextItem(const QByteArray& rtf, const QString& plainText, int start, int duration);
    // A sprite name from a text: at most 32 characters, line breaks as spaces.
    static QString spriteNameOf(const QString& text);
};
