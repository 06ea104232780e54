#pragma once

#include "Objects/HierarchicalIndex.h"
#include "Objects/InspectorTag.h"
#include "Objects/StyledTextObject.h"
#include "Objects/ZTGLObject.h"
#include "TextKinds/CounterFieldFormat.h"
#include "TextKinds/CounterPieceRenderer.h"

#include <QSizeF>

#include <array>
#include <memory>
#include <optional>

class QTextDocument;
class ZTGLTexImage;

// The 2D counter: a flat rich text such as "Speed [00.0] km/h" whose bracketed field shows a number that
// changes every frame: the animation's time, the counter's or a linked sprite's local time, or a parameter
// or world position of a linked sprite, times a scale plus an offset. The text beside the field and the
// thirteen glyphs the numbers are printed with are drawn into textures once per text change; a frame only
// prints the value and draws one quad per piece, standing on the bottom edge of the counter's box. The box
// follows the text: a new counter takes the text's extent, and an edit of the text (in the editor, by the
// font, colour or alignment commands, or by an undo) gives an unkeyed size the new extent and scales a
// keyed one by the change of the extent, so that the selection frame shows where the text stands.
class ZTGL2DCounter : public ZTGLObject, public StyledTextObject
{
public:
    enum Tag
    {
        kTagSource = InspectorTag::kCounterSource,
        kTagScale = InspectorTag::kCounterScale,
        kTagOffset = InspectorTag::kCounterOffset,
    };
    // Layouts by the first character's paragraph alignment (gAlign).
    enum Layout
    {
        kLeftToRight = 0,
        kRightToLeft = 1,
        kFromCenter = 2
    };
    static constexpr int kDefaultSource = -1;
    // The counter's own key-framed value, counted when it is the source.
    static constexpr int kOwnValueParameter = 64;
    // Glyphs advance by their width and a tenth, except right to left.
    static constexpr float kGlyphAdvance = 1.1f;

    ZTGL2DCounter();
    ~ZTGL2DCounter() override;

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    Dict GetUndoCastDictWithKeys(const QStringList& keys) const override;
    void SetUndoCastDictWithDict(const Dict& undoDict) override;
    static int GetCastKind() { return kCastKindCounter; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool CanMapFace(int /*face*/) const override { return false; }
    bool AcceptsValuesOnPos(int indexOrTag) const override;
    bool CanSmoothSurface() const override { return false; }
    void Init3DParametersArray() override;
    int GetSlices() const override { return -1; }
    void SelectImageFace(int /*face*/) override {}

    void SetTimeParameterTo(int index, float value) override;
    float GetTimeParameter(int index) const override;

    // Flat: the depth half size is 1 whatever size Z says.
    void ApplyTransformation() override;
    void DrawFaces() override;
    void ResetTex() override;

    std::unique_ptr<QTextDocument> GetString() const override;
    // Takes a new text; an empty one changes nothing.
    void SetString(const QTextDocument& text) override;

    // The value source follows `sprite` (null: the counter's own values).
    void LinkParameterToSprite(ObjectSprite* sprite);
    void LinkMeToSpritesWithDict(const HierarchicalIndex* index) override;
    void RemoveAllLinksToMe(ObjectSprite* sprite) override;
    ObjectSprite* GetParameterLinkedSprite() const { return gParameterSprite; }
    // The linked sprite's name, or "me".
    QString GetParameterLinkedSpriteName() const;

    // The number of the current frame as the field prints it (mValueStr).
    void CalculateParameterValue();
    const QByteArray& valueString() const { return mValueStr; }
    int valueSource() const { return gParameter; }
    const CounterFieldFormat& fieldFormat() const { return mField; }
    int layout() const { return gAlign; }
    const CounterPieceRenderer::Pieces& pieces() const { return mPieces; }
    // The width and height the text takes with the field printing 0, in whichever layout is the widest.
    QSizeF textExtent() const;

private:
    void readText(const Dict& castDict);
    void takeDefaultText();
    void fitFrameToText(const QSizeF& formerExtent);
    static QTextCharFormat defaultDigitsAttributes();
    bool makeTextures();
    void drawPiece(int texture, const QImage& piece, float x);
    float valueWidth(float advance) const;
    void DrawLeftToRight();
    void DrawRightToLeft();
    void DrawFromCenter();
    void drawLeftToRightFrom(float x);
    Value linkIndexValue() const;

    std::unique_ptr<QTextDocument> mTextMutableString;
    CounterFieldFormat mField;
    CounterPieceRenderer::Pieces mPieces;
    int gAlign = kLeftToRight;
    int gParameter = kDefaultSource;
    float gParameterScale = 1.0f;
    float gParameterOffset = 0.0f;
    ObjectSprite* gParameterSprite = nullptr;
    std::optional<HierarchicalIndex> parameterSpriteHierarchicalIndex;
    QByteArray mValueStr;
    // GL textures are made at the first draw after a change, when a context is current: the glyphs in
    // order, then the left and right texts; none for an absent piece.
    static constexpr int kLeftTexture = CounterFieldFormat::kGlyphCount;
    static constexpr int kRightTexture = CounterFieldFormat::kGlyphCount + 1;
    std::array<std::unique_ptr<ZTGLTexImage>, CounterFieldFormat::kGlyphCount + 2> mTextures;
    bool mTexturePending = false;
};
