/*
 * Draws a counter's value as a row of glyph pictures between a left and a right end piece, each a
 * textured quad sized in its picture's pixels. DrawFaces sets the scale, has the textures made on
 * the first filled drawing, then picks a layout by gAlign. The layouts differ in where the row
 * starts and which way x moves, and all of them place pieces through drawPiece. Textures and
 * pictures share indices, so a glyph's number finds both.
 */
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ObjectSprite.h"
#include "Objects/ZTGLTexImage.h"
#include "Platform/System/Log.h"
#include "TextKinds/TextureRectangleDrawing.h"
#include "TextKinds/ZTGL2DCounter.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

float widthOf(const QImage& piece)
{
    return piece.isNull() ? 0.0f : static_cast<float>(piece.width());
}

} // namespace

// Runs from the drawing, since textures need a current GL context. It returns true even when a
// piece fails: that piece keeps a null texture and drawPiece passes over it.
bool ZTGL2DCounter::makeTextures()
{
    if (!mTexturePending)
        return true;
    // Cleared before the work, so a picture that cannot become a texture is logged once and not
    // tried again at each frame.
    mTexturePending = false;
    auto make = [this](const QImage& piece) -> std::unique_ptr<ZTGLTexImage> {
        if (piece.isNull())
            return nullptr;
        auto texture = std::make_unique<ZTGLTexImage>();
        if (texture->initTextureRectWithImage(piece))
            return texture;
        Log::write(QStringLiteral("ZTGL2DCounter: a texture of sprite %1 cannot be made")
                       .arg(mSprite ? mSprite->spriteName() : QString()));
        return nullptr;
    };
    for (size_t glyph = 0; glyph < mPieces.glyphs.size(); ++glyph)
        mTextures[glyph] = make(mPieces.glyphs[glyph]);
    mTextures[kLeftTexture] = make(mPieces.left);
    mTextures[kRightTexture] = make(mPieces.right);
    return true;
}

void ZTGL2DCounter::DrawFaces()
{
    if (!mCanDraw)
        return;
    // From here on units are pixels: with mSizeW2 at 100, x = -100 lands on -1 and x = 100 on +1.
    // The half sizes must not be zero, and the scale at the end undoes this one.
    glScalef(1.0f / mSizeW2, 1.0f / mSizeH2, 1.0f);
    glFrontFace(mFrontFace);
    glNormal3f(0.0f, 0.0f, mFrontNormalFace);
    glShadeModel(GL_FLAT);
    // While picking, the whole box is laid down with zero alpha, so the gaps between glyphs belong
    // to the counter too.
    if (gPickName >= 0) {
        glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
        TextureRectangleDrawing::drawBoxQuad(mSizeW2, mSizeH2);
    }
    if (gPolygonMode != GL_FILL) {
        TextureRectangleDrawing::drawBoxQuad(mSizeW2, mSizeH2);
    } else if (makeTextures()) {
        TextureRectangleDrawing::begin();
        CalculateParameterValue();
        glTranslatef(0.0f, -mSizeH2, 0.0f);
        switch (gAlign) {
        case kLeftToRight:
            DrawLeftToRight();
            break;
        case kRightToLeft:
            DrawRightToLeft();
            break;
        default:
            DrawFromCenter();
            break;
        }
        glTranslatef(0.0f, mSizeH2, 0.0f);
    }
    glScalef(mSizeW2, mSizeH2, 1.0f);
}

// A piece stands on the box's bottom edge (y 0 here), its left edge at x, its picture's top at its top.
void ZTGL2DCounter::drawPiece(int texture, const QImage& piece, float x)
{
    const ZTGLTexImage* image = mTextures[static_cast<size_t>(texture)].get();
    if (piece.isNull() || !image || image->getTexture().empty())
        return;
    const float width = static_cast<float>(piece.width());
    const float height = static_cast<float>(piece.height());
    glBindTexture(GL_TEXTURE_RECTANGLE, image->getTexture().front());
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBegin(GL_QUADS);
    // Rectangle textures are addressed in texels, not 0 to 1: a 64 by 80 picture runs to (64, 80).
    // Row 0 is the picture's top, so the bottom corners take the full height.
    glTexCoord2f(0.0f, height);
    glVertex3f(x, 0.0f, 0.0f);
    glTexCoord2f(width, height);
    glVertex3f(x + width, 0.0f, 0.0f);
    glTexCoord2f(width, 0.0f);
    glVertex3f(x + width, height, 0.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(x, height, 0.0f);
    glEnd();
}

float ZTGL2DCounter::valueWidth(float advance) const
{
    float width = 0.0f;
    for (char character : mValueStr)
        if (const int glyph = CounterFieldFormat::glyphIndexOf(character); glyph >= 0)
            width += advance * widthOf(mPieces.glyphs[static_cast<size_t>(glyph)]);
    return width;
}

void ZTGL2DCounter::drawLeftToRightFrom(float x)
{
    drawPiece(kLeftTexture, mPieces.left, x);
    x += widthOf(mPieces.left);
    for (char character : mValueStr) {
        const int glyph = CounterFieldFormat::glyphIndexOf(character);
        // A character without a glyph takes no room, here as in valueWidth.
        if (glyph < 0)
            continue;
        const QImage& piece = mPieces.glyphs[static_cast<size_t>(glyph)];
        drawPiece(glyph, piece, x);
        x += kGlyphAdvance * widthOf(piece);
    }
    drawPiece(kRightTexture, mPieces.right, x);
}

void ZTGL2DCounter::DrawLeftToRight()
{
    drawLeftToRightFrom(-mSizeW2);
}

// Works backwards from the right edge: with mSizeW2 at 100, a right piece 20 wide starts at 80,
// and a last glyph 30 wide at 50.
void ZTGL2DCounter::DrawRightToLeft()
{
    float x = mSizeW2 - widthOf(mPieces.right);
    drawPiece(kRightTexture, mPieces.right, x);
    for (auto it = mValueStr.crbegin(); it != mValueStr.crend(); ++it) {
        const int glyph = CounterFieldFormat::glyphIndexOf(*it);
        if (glyph < 0)
            continue;
        const QImage& piece = mPieces.glyphs[static_cast<size_t>(glyph)];
        x -= widthOf(piece);
        drawPiece(glyph, piece, x);
    }
    drawPiece(kLeftTexture, mPieces.left, x - kGlyphAdvance * widthOf(mPieces.left));
}

// Half the summed widths goes left of the middle: ends of 10 each and three glyphs of 20 make 80,
// so the row starts at -40.
void ZTGL2DCounter::DrawFromCenter()
{
    drawLeftToRightFrom(-(valueWidth(1.0f) + widthOf(mPieces.left) + widthOf(mPieces.right)) / 2.0f);
}

// DrawFaces returns with the rectangle drawing still begun; this ends it.
void ZTGL2DCounter::ResetTex()
{
    TextureRectangleDrawing::end();
}
