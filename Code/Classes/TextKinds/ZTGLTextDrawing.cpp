/*
 * Puts the rendered text tiles on screen through a limited set of rectangle textures. DrawFaces
 * first has makeTexture turn pending tiles into textures, then asks the layout which tiles the
 * frame shows at the current time and hands each to drawTile. drawTile gets its texture from
 * slotOfTile, which loads the tile when the texture holds another one; mTexIndexes records which
 * tile each texture holds. The drawing needs a current GL context, and mTileScale must be set by
 * fittedTiles before texture coordinates are worked out.
 */
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ObjectSprite.h"
#include "Objects/ZTGLTexImage.h"
#include "Platform/System/Log.h"
#include "TextKinds/TextureRectangleDrawing.h"
#include "TextKinds/ZTGLText.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <numeric>

// A tile longer than the largest texture the GL takes would be refused, and the text would stay invisible
// without a word: such tiles are uploaded at a lower resolution, and the log says so.
std::vector<QImage> ZTGLText::fittedTiles()
{
    // Starts from the resolution the tiles were rendered at, so that a further reduction
    // multiplies with it: tiles at 0.5 that are 16384 long, with a largest texture of 8192, give a
    // fit of 0.5 and an mTileScale of 0.25.
    mTileScale = mTilesResolution;
    int longest = 0;
    for (const QImage& tile : mTiles)
        longest = std::max({longest, tile.width(), tile.height()});
    // At least 1, since the clamps below need an upper bound that is not under their lower one.
    const int largest = std::max(ZTGLTexture::maxTextureSize(GL_TEXTURE_RECTANGLE), 1);
    if (longest <= largest)
        return mTiles;
    const float fit = static_cast<float>(largest) / static_cast<float>(longest);
    mTileScale *= fit;
    Log::write(
        QStringLiteral("The text of sprite %1 is %2 pixels long, more than the %3 of the largest texture: "
                       "it is shown at a lower resolution")
            .arg(mSprite ? mSprite->spriteName() : QString())
            .arg(longest)
            .arg(largest));
    std::vector<QImage> fitted;
    fitted.reserve(mTiles.size());
    for (const QImage& tile : mTiles) {
        // Both sides take the same factor, as drawTile uses one scale for both. Rounding down
        // keeps the longest side within the limit, and the lower bound keeps a thin tile from
        // vanishing: 0.6 of a pixel becomes 1.
        const QSize size(std::clamp(static_cast<int>(std::floor(tile.width() * fit)), 1, largest),
                         std::clamp(static_cast<int>(std::floor(tile.height() * fit)), 1, largest));
        fitted.push_back(tile.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return fitted;
}

bool ZTGLText::makeTexture()
{
    if (!mTexturePending)
        return mTexBindObj != nullptr;
    // Cleared before the attempt, so a failed upload is not tried and logged again at every frame;
    // later calls just find mTexBindObj null.
    mTexturePending = false;
    mTexBindObj = std::make_unique<ZTGLTexImage>();
    if (!mTexBindObj->initTextureRectWithTileImages(fittedTiles(), mLayout.bufferCount)) {
        Log::write(QStringLiteral("CreateTextureFromImagesArray: mTexBindObj == nil in sprite %1")
                       .arg(mSprite ? mSprite->spriteName() : QString()));
        mTexBindObj.reset();
        return false;
    }
    // The texture starts with tile k in name k.
    mTexIndexes.resize(static_cast<size_t>(mTexBindObj->mTotTexturesLoaded()));
    std::iota(mTexIndexes.begin(), mTexIndexes.end(), 0);
    return true;
}

int ZTGLText::slotOfTile(int tile)
{
    const int slots = static_cast<int>(mTexIndexes.size());
    if (slots == 0)
        return -1;
    // With 4 textures, tile 5 goes to texture 1 in place of tile 1. Neighbouring tiles fall in
    // different textures, so scrolling reloads a texture only when a new tile comes into view.
    const int slot = tile % slots;
    if (mTexIndexes[static_cast<size_t>(slot)] != tile) {
        mTexBindObj->LoadSingleTexture(tile, slot);
        mTexIndexes[static_cast<size_t>(slot)] = tile;
    }
    return slot;
}

void ZTGLText::DrawFaces()
{
    if (!mCanDraw || !makeTexture())
        return;
    // Drawing units are pixels of the frame, centred.
    glScalef(1.0f / mSizeW2, 1.0f / mSizeH2, 1.0f);
    glFrontFace(mFrontFace);
    glNormal3f(0.0f, 0.0f, mFrontNormalFace);
    glShadeModel(GL_FLAT);
    if (gPickName >= 0) {
        glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        TextureRectangleDrawing::drawBoxQuad(mSizeW2, mSizeH2);
    }
    // Outside fill mode the frame's box stands for the text. This early return has to undo the
    // scale itself, as no matrix was pushed.
    if (gPolygonMode != GL_FILL) {
        TextureRectangleDrawing::drawBoxQuad(mSizeW2, mSizeH2);
        glScalef(mSizeW2, mSizeH2, 1.0f);
        return;
    }
    float x = 0;
    float y = 0;
    if (textOriginAt(static_cast<float>(std::max(mSpriteTime, 0)), x, y)) {
        TextureRectangleDrawing::begin();
        const bool columns = mLayout.columns;
        // Sideways text is cut along the frame's width, other text along its height.
        for (const TextTileLayout::TileQuad& quad :
             mLayout.visibleTiles(columns ? x : y, columns ? frameWidth() : frameHeight()))
            drawTile(quad);
    }
    glScalef(mSizeW2, mSizeH2, 1.0f);
}

void ZTGLText::drawTile(const TextTileLayout::TileQuad& quad)
{
    const int slot = slotOfTile(quad.tile);
    if (slot < 0)
        return;
    glBindTexture(GL_TEXTURE_RECTANGLE, mTexBindObj->getTexture()[static_cast<size_t>(slot)]);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rectangle textures are addressed in texels, not from 0 to 1: layout position 100 at a scale
    // of 0.5 is texel 50.
    const float k = mTileScale;
    glBegin(GL_QUADS);
    if (mLayout.columns) {
        // Moves the origin from the frame's edge to its centre: in a frame 400 wide, position 0
        // becomes -200.
        const float left = quad.from - mSizeW2;
        const float right = quad.to - mSizeW2;
        // Rows below the frame's height are left out, as the frame shows the text from its top.
        const float bottom = frameHeight();
        glTexCoord2f(k * quad.texFrom, k * bottom);
        glVertex3f(left, -mSizeH2, 0.0f);
        glTexCoord2f(k * quad.texTo, k * bottom);
        glVertex3f(right, -mSizeH2, 0.0f);
        glTexCoord2f(k * quad.texTo, 0.0f);
        glVertex3f(right, mSizeH2, 0.0f);
        glTexCoord2f(k * quad.texFrom, 0.0f);
        glVertex3f(left, mSizeH2, 0.0f);
    } else {
        const float bottom = quad.from - mSizeH2;
        const float top = quad.to - mSizeH2;
        const float width = k * mLayout.tileWidth;
        glTexCoord2f(0.0f, k * quad.texFrom);
        glVertex3f(-mSizeW2, bottom, 0.0f);
        glTexCoord2f(width, k * quad.texFrom);
        glVertex3f(mSizeW2, bottom, 0.0f);
        glTexCoord2f(width, k * quad.texTo);
        glVertex3f(mSizeW2, top, 0.0f);
        glTexCoord2f(0.0f, k * quad.texTo);
        glVertex3f(-mSizeW2, top, 0.0f);
    }
    glEnd();
}

// Ends the texturing state that DrawFaces begins and leaves on.
void ZTGLText::ResetTex()
{
    TextureRectangleDrawing::end();
}
