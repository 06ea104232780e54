/*
 * Runs the style commands on the selected sprites as single undo steps. Each command supplies an
 * action name and a function for one sprite; applyToSelection picks the sprites, saves their
 * texts, applies the function and closes the undo bracket. The sprites do the actual styling and
 * answer whether they changed.
 */
#include "TextKinds/TextStyleCommands.h"

#include "Animation/OVUndo.h"
#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/StyledTextObject.h"

#include <QColor>
#include <QCoreApplication>

namespace {

QString textStyleCommandsText(const char* text)
{
    return QCoreApplication::translate("ZTStageWindow", text);
}

// Both keys under which text kinds store their RTF. The same list must open and close the undo
// bracket.
const QStringList kTextKeys{QStringLiteral("g3DStringData"), QStringLiteral("textData")};

} // namespace

// Answers whether at least one sprite changed. The undo object is optional: without one the change
// is still made.
template <class Apply> bool TextStyleCommands::applyToSelection(const QString& actionName, Apply apply)
{
    // Leaves before the undo bracket is opened, so nothing has to be closed.
    if (!gSpritesSelectedSprite)
        return false;
    // Locked sprites keep their text, as they keep every other value.
    std::vector<ZTSprite*> sprites = mTree.GetMultiSelectionSpritesWithUniqueSprite();
    // Removed before the values are memorized, so that the undo bracket and the loop cover the
    // same sprites.
    std::erase_if(sprites, [](const ZTSprite* sprite) { return sprite->GetLocked(); });
    if (gUndoObj)
        gUndoObj->MemorizeValuesForUndoWithCastsKeys(sprites, kTextKeys);
    // The old texts must be memorized by now, since the loop overwrites them.
    int changed = 0;
    for (ZTSprite* sprite : sprites)
        if (apply(*sprite))
            ++changed;
    // Without a change the bracket closes without a step.
    if (gUndoObj)
        gUndoObj->RegisterUndoCastsWithActionNameKeys(changed > 0 ? actionName : QString(), kTextKeys);
    return changed > 0;
}

bool TextStyleCommands::changeFont(const SpriteTextStyling::FontConversion& convert, const QFont& shown)
{
    // The size in the name loses its fraction: 24.7 points read as 24.
    const QString name =
        textStyleCommandsText("Set Font %1 - %2 pt.").arg(shown.family()).arg(static_cast<int>(shown.pointSizeF()));
    // Capturing by reference is enough, as the function runs before this call returns.
    return applyToSelection(name, [&convert](ZTSprite& sprite) { return sprite.SetTextFont(convert); });
}

bool TextStyleCommands::ChangeTextAlignment(int alignmentTag)
{
    return applyToSelection(alignmentActionName(alignmentTag), [alignmentTag](ZTSprite& sprite) {
        return sprite.SetTextAlignment(alignmentTag);
    });
}

bool TextStyleCommands::ChangeTextForeColor(const QColor& colour)
{
    // The channels are floats from 0 to 1, alpha included.
    const RGBAColor rgba{static_cast<float>(colour.redF()), static_cast<float>(colour.greenF()),
                         static_cast<float>(colour.blueF()), static_cast<float>(colour.alphaF())};
    return applyToSelection(textStyleCommandsText("Change Font Color"),
                            [&rgba](ZTSprite& sprite) { return sprite.SetTextForeColor(rgba); });
}

QString TextStyleCommands::alignmentActionName(int alignmentTag)
{
    switch (alignmentTag) {
    case StyledTextObject::kAlignLeft:
        return textStyleCommandsText("Align Text to Left");
    case StyledTextObject::kAlignRight:
        return textStyleCommandsText("Align Text to Right");
    case StyledTextObject::kAlignCenter:
        return textStyleCommandsText("Align Text to Center");
    case StyledTextObject::kAlignJustified:
        return textStyleCommandsText("Justify Text");
    // An unknown tag still gets a name for its undo step; the tag itself goes to the sprites as it
    // is.
    default:
        return textStyleCommandsText("Align Text");
    }
}
