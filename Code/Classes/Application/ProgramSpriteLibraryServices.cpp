/*
 * Turns a dragged timeline sprite into a library entry with its name, kind, preview picture and a
 * function that writes its file. The preview is rendered immediately by temporarily changing the
 * open document's switches and selection, whereas the file is written only when the library calls
 * the function.
 */
#include "Application/ProgramSpriteLibraryServices.h"

#include "Animation/SpriteKindIcons.h"
#include "Animation/SpriteLinkData.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Browser/SpriteLibraryPreview.h"
#include "Objects/CastKind.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLView.h"
#include "Timeline/SpriteArchive.h"

#include <QMimeData>

#include <algorithm>
#include <vector>

bool ProgramSpriteLibraryServices::carriesSprite(const QMimeData& data) const
{
    return data.hasFormat(SpriteLinkData::mimeType());
}

std::optional<SpriteLibrarySprite> ProgramSpriteLibraryServices::spriteOfDrag(const QMimeData& data) const
{
    // The drag data is resolved against the current tree, and a link that leads to no sprite there
    // gives no entry.
    ZTSprite* sprite = SpriteLinkData::resolve(data.data(SpriteLinkData::mimeType()), gRootNode);
    if (!sprite)
        return std::nullopt;
    SpriteLibrarySprite stored;
    stored.name = sprite->name();
    stored.kind = sprite->mSpriteKind();
    stored.preview = renderPreview(*sprite);
    const bool textAsImage = gStagePreferences && gStagePreferences->getBool("expSave2DTextAsImage");
    const bool withTextures = keepsTextures(stored.kind, textAsImage);
    // The function keeps a plain pointer to the sprite, so it must be called while the sprite
    // still exists. The texture choice is fixed now; a later preference change does not affect it.
    stored.writeSpriteFile = [sprite, withTextures](const QString& path, QString* error) {
        return SpriteArchive::SaveSpriteToFileIncludeTextures(sprite, path, withTextures, error);
    };
    return stored;
}

QIcon ProgramSpriteLibraryServices::iconForSpriteKind(int kind) const
{
    return QIcon(QStringLiteral(":/Timeline/%1.png").arg(SpriteKindIcons::IconForSpriteKind(kind)));
}

// A counter gives false with textAsImage off and true with it on; a kind outside the three named
// below gives true either way.
bool ProgramSpriteLibraryServices::keepsTextures(int kind, bool textAsImage)
{
    // Kind 26 is lettering, which no object here makes but a sprite of another version may be; like the
    // texts it redraws its picture from its own text.
    constexpr int kLetteringKind = 26;
    const bool drawsItsOwnPicture =
        kind == kCastKind2DText || kind == kCastKindCounter || kind == kLetteringKind;
    return !drawsItsOwnPicture || textAsImage;
}

QImage ProgramSpriteLibraryServices::renderPreview(ZTSprite& sprite)
{
    if (!glView || !gRootNode || !sprite.mItem())
        return QImage();
    struct Remembered
    {
        ZTSprite* sprite;
        bool on;
        bool selected;
    };
    const std::vector<ZTSprite*> shown = sprite.mItem()->SpritesDescendentOfItem();
    std::vector<Remembered> remembered;
    // Each sprite's state is recorded before it is changed, including those left alone, so that
    // the restoring loop can treat them all alike.
    for (ZTSprite* each : gRootNode->SpritesDescendentOfItem()) {
        ZTTreeNode* node = each->mItem();
        remembered.push_back({each, node && node->onOff(), each->isSelected()});
        if (node && node->onOff() && std::find(shown.begin(), shown.end(), each) == shown.end())
            node->SetOnOff(false);
        if (each->isSelected())
            each->SetSelected(false);
    }
    // Ancestors are not among the shown sprites, so the loop above has switched them off. The path
    // runs from the sprite up to, but not including, the root and is then walked backwards: for a
    // sprite B inside a group A it holds B, A, and A is switched on before B.
    std::vector<ZTTreeNode*> path;
    for (ZTTreeNode* node = sprite.mItem(); node && node != gRootNode; node = node->parent())
        path.push_back(node);
    std::for_each(path.rbegin(), path.rend(), [](ZTTreeNode* node) { node->SetOnOff(true); });

    // The picture must be taken before the loop below puts the old state back.
    const QImage stage = glView->GetCurrentImageFrame();

    for (const Remembered& each : remembered) {
        if (ZTTreeNode* node = each.sprite->mItem())
            node->SetOnOff(each.on);
        each.sprite->SetSelected(each.selected);
    }
    return SpriteLibraryPreview::compose(stage);
}
