#pragma once

#include "Animation/SpriteTextStyling.h"

#include <QFont>
#include <QString>

class QColor;
class ZTSprites;

// The font, alignment and colour commands on the selected text objects (2D texts, counters, 3D texts),
// each sprite once however often it is selected: one undo step when some text changed, none otherwise.
class TextStyleCommands
{
public:
    explicit TextStyleCommands(ZTSprites& tree) : mTree(tree) {}

    // Every character of each text takes the font that `convert` makes of the text's first font; the undo
    // step is named after `shown`, the font the panel shows ("Set Font DejaVu Sans - 24 pt.").
    bool changeFont(const SpriteTextStyling::FontConversion& convert, const QFont& shown);
    // Alignment of the first paragraph of the 2D texts and counters: StyledTextObject::AlignmentTag.
    bool ChangeTextAlignment(int alignmentTag);
    bool ChangeTextForeColor(const QColor& colour);

    static QString alignmentActionName(int alignmentTag);

private:
    template <class Apply> bool applyToSelection(const QString& actionName, Apply apply);

    ZTSprites& mTree;
};
