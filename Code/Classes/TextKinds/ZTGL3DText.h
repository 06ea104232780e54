#pragma once

#include "Animation/TextContentSource.h"
#include "Objects/StyledTextObject.h"
#include "Objects/ZTGLObject.h"
#include "PathsAndText/ExtrusionMesh.h"
#include "PathsAndText/ExtrusionMeshBuffers.h"
#include "PathsAndText/ExtrusionProfiles.h"

#include <memory>

class QTextDocument;

// A line of rich text made solid: the glyph outlines in the fonts of the text are a front cap at z = +1 and
// a back cap at z = -1, with holes where the glyphs have them, and their edges are walls facing outward
// between the caps. Size X is the text's width on the stage, Y its height, Z its depth. The document keeps
// the flattened outlines, so a text shows the same shapes on a machine without its fonts.
class ZTGL3DText : public ZTGLObject, public StyledTextObject, public TextContentSource
{
public:
    enum Face
    {
        kFront = ExtrusionMeshBuffers::kFrontCap,
        kBack = ExtrusionMeshBuffers::kBackCap,
        kExtrusion = ExtrusionMeshBuffers::kWalls
    };
    // Curves of the glyphs are flattened to within this many points.
    static constexpr double kFlatness = 0.2;
    // A text read from a document of this version or older hides its inside when its faces are opaque.
    static constexpr int kLastVersionShowingOpaqueInsides = 908;

    ZTGL3DText();
    ~ZTGL3DText() override;

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    Dict GetUndoCastDictWithKeys(const QStringList& keys) const override;
    void SetUndoCastDictWithDict(const Dict& undoDict) override;
    static int GetCastKind() { return kCastKind3DText; }
    static void GetCastParameterFlags(CastParameterFlags& flags);
    bool CanMapFace(int face) const override { return face >= 0 && face <= kExtrusion; }
    bool AcceptsValuesOnPos(int indexOrTag) const override;
    bool CanSmoothSurface() const override { return false; }
    int GetSlices() const override { return -1; }

    void CreateLists() override;
    void DrawFaces() override;
    void DrawFace(int face) override;
    void DrawSelectedFaces(const QList<int>& faces) override;

    std::unique_ptr<QTextDocument> GetString() const override;
    // Takes a new text and builds its mesh; the sprite's size curves follow the outlines' new extent, so
    // the glyphs keep their size on the stage.
    void SetString(const QTextDocument& text) override;
    QString plainTextContent() const override;
    // "Orvanti" in Impact at 140 points (the system font when Impact is missing), in `colour`.
    static std::unique_ptr<QTextDocument> Default3DTextString(const QColor& colour);
    // Whether the faces of a text's outlines can be filled: past the tessellator's bounds (a long text of
    // many glyphs) the text would show its walls alone.
    static bool FacesCanBeFilled(const QTextDocument& text);

    const ExtrusionProfiles& profiles() const { return mProfiles; }
    const ExtrusionMesh& mesh() const { return mMesh; }
    // Half the width and height of the outlines, in points.
    float originalSizeW2() const { return mOriginalSizeW2; }
    float originalSizeH2() const { return mOriginalSizeH2; }

private:
    void CreateListsWithString(const QTextDocument& text);
    void takeArrays(std::vector<ExtrusionProfiles::Polygon> faces,
                    std::vector<ExtrusionProfiles::Profile> walls);
    void resampleSizeAxis(int axis, float factor);

    std::unique_ptr<QTextDocument> g3DString;
    // The outlines in points, as the document keeps them; mProfiles holds them rescaled to the unit box.
    std::vector<ExtrusionProfiles::Polygon> mVertexArray;
    std::vector<ExtrusionProfiles::Profile> mExtrudeArray;
    ExtrusionProfiles mProfiles;
    ExtrusionMesh mMesh;
    ExtrusionMeshBuffers mBuffers;
    float mOriginalSizeW2 = 0.0f;
    float mOriginalSizeH2 = 0.0f;
};
