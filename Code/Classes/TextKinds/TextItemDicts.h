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

    // A 2D text item (kind 12) of the rich text `rtf` in a frame of `rect`'s size, named after its text.
    static Dict newTextItem(const QByteArray& rtf, const QString& plainText, const QRectF& rect, int start,
                            int duration);
    // A sprite name from a text: at most 32 characters, line breaks as spaces.
    static QString spriteNameOf(const QString& text);
};
