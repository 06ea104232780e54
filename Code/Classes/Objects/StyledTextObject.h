#pragma once

#include <memory>

class QTextDocument;

// Implemented by the scene objects whose content is a styled text (2D text, counter, 3D text). The sprite
// restyles the text through these two calls: it takes a copy, changes it and hands the whole text back, so
// the object rebuilds whatever it draws from the text once per change.
class StyledTextObject
{
public:
    // The values of the alignment controls' tags.
    enum AlignmentTag
    {
        kAlignLeft = 0,
        kAlignRight = 1,
        kAlignCenter = 2,
        kAlignJustified = 3,
        kAlignNatural = 4
    };

    virtual ~StyledTextObject() = default;

    // A copy the caller may change; an empty document when the object holds no text.
    virtual std::unique_ptr<QTextDocument> GetString() const = 0;
    virtual void SetString(const QTextDocument& text) = 0;
};
