#pragma once

#include "Animation/TextContentSource.h"
#include "Objects/InspectorTag.h"
#include "Objects/SpriteObjectHooks.h"
#include "Objects/StyledTextObject.h"
#include "Objects/ZTGLObject.h"
#include "TextKinds/TextTileLayout.h"
#include "TextKinds/TextTileRenderer.h"

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

class QTextDocument;
class ZTGLTexImage;

// The 2D text: rich text drawn flat in its frame (size X by size Y, one point a pixel), standing still with
// its top at the frame's top or scrolling through the frame up, down, left or right. The text is rendered
// once per change into tiles of 128 pixels; a frame draws only the tiles it shows, through a few rectangle
// textures that take the tiles as they come into view. The tiles can be kept in the document, which then
// shows the same text on a machine without its fonts.
class ZTGLText : public ZTGLObject,
                 public StyledTextObject,
                 public SpriteObjectHooks,
                 public TextContentSource
{
public:
    // The inspector's scroll controls.
    enum ScrollTag
    {
        kTagScrollDirection = InspectorTag::kScrollDirection,
        kTagScrollSpeed = InspectorTag::kScrollSpeed,
        kTagScrollOffset = InspectorTag::kScrollOffset,
        kTagScrollExtent = InspectorTag::kScrollExtent,
    };
    static constexpr float kDefaultSpeed = 2.0f;
    // Bounds on the tiles a document may bring.
    static constexpr int kMaxSavedTiles = 4096;
    static constexpr int kMaxSavedTileSide = 16384;

    ZTGLText();
    ~ZTGLText() override;

    // The text is "textData", or the rich-text file an older document names ("imagePath"). A text that
    // cannot be read but is stored in an older form (a file name, a PDF picture) is kept as it is and draws
    // nothing; without any text the object is not made.
    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    Dict GetUndoCastDictWithKeys(const QStringList& keys) const override;
    void SetUndoCastDictWithDict(const Dict& undoDict) override;
    static int GetCastKind() { return kCastKind2DText; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool CanMapFace(int /*face*/) const override { return false; }
    bool AcceptsValuesOnPos(int indexOrTag) const override;
    bool CanSmoothSurface() const override { return false; }
    const QList<int>& Get3DParametersArray() const override;
    int GetSlices() const override { return -1; }
    void SelectImageFace(int /*face*/) override {}

    // Flat: the depth half size is 1 whatever size Z says.
    void ApplyTransformation() override;
    void SetTimeParameterTo(int index, float value) override;
    float GetTimeParameter(int index) const override;

    void DrawFaces() override;
    void ResetTex() override;

    std::unique_ptr<QTextDocument> GetString() const override;
    void SetString(const QTextDocument& text) override;
    QString plainTextContent() const override;
    // Renders the tiles again at the frame's size of the moment (after a resize or an undo of the size).
    void CreateTextureFromText() override;

    void SetScrollingTextDirection(int direction);
    int GetScrollingTextDirection() const { return mScrollingDirection; }
    float scrollingSpeed() const { return mScrollingSpeed; }
    float scrollingOffset() const { return mScrollingOffset; }
    float incrementScrollingInitialPositionY(float delta);

    const TextTileLayout& tileLayout() const { return mLayout; }
    const std::vector<QImage>& tiles() const { return mTiles; }
    // Where tile 0 stands in the frame at local frame `frame`; false for a direction that draws nothing.
    bool textOriginAt(float frame, float& x, float& y) const;

    // Whether documents keep the tiles ("expSave2DTextAsImage"); the program installs the preference.
    static void setSaveTilesAsImages(std::function<bool()> query);

private:
    bool readText(const Dict& castDict);
    bool readTextFile(const Dict& castDict);
    bool keepOlderText(const Dict& castDict);
    bool readSavedTiles(const Dict& castDict);
    bool readOlderPicture(const Dict& castDict);
    void takeTiles(TextTileRenderer::Tiles tiles);
    void tellOwnerChart() const;
    float frameWidth() const { return 2.0f * mSizeW2; }
    float frameHeight() const { return 2.0f * mSizeH2; }
    bool makeTexture();
    std::vector<QImage> fittedTiles();
    void drawTile(const TextTileLayout::TileQuad& quad);
    int slotOfTile(int tile);

    std::unique_ptr<QTextDocument> mTextMutableString;
    // "gTextPDFData" and "imagePath" of a text that could not be read, written back as they came.
    Dict mKeptOlderText;
    int mScrollingDirection = TextTileLayout::kNoScrolling;
    float mScrollingSpeed = kDefaultSpeed;
    float mScrollingOffset = 0.0f;
    TextTileLayout mLayout;
    std::vector<QImage> mTiles;
    // Tile pixels per pixel of the layout: below 1 for a text too large to draw at full resolution.
    float mTilesResolution = 1.0f;
    // GL textures are made at the first draw, when a context is current.
    std::unique_ptr<ZTGLTexImage> mTexBindObj;
    bool mTexturePending = false;
    // Texture pixels per pixel of the layout: below 1 for tiles drawn at a lower resolution or longer than the
    // GL's largest texture.
    float mTileScale = 1.0f;
    std::vector<int> mTexIndexes;
};
