#pragma once

#include "Platform/Geometry/RGBAColor.h"

#include <QFont>

#include <functional>

class StyledTextObject;

// The restyling commands of the text panel, applied to one text object. Each answers whether it changed the
// text; an empty text is never changed.
class SpriteTextStyling
{
public:
    using FontConversion = std::function<QFont(const QFont&)>;

    // Every character takes the font the conversion makes of the first character's font; colours and the
    // other character attributes stay.
    static bool SetTextFont(StyledTextObject& text, const FontConversion& convertFont);
    static bool SetTextForeColor(StyledTextObject& text, const RGBAColor& colour);
    // `alignmentTag` is one of StyledTextObject::AlignmentTag; false when the first paragraph already has it.
    static bool SetTextAlignment(StyledTextObject& text, int alignmentTag);
};
