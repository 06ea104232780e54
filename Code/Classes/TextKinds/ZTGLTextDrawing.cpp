#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ObjectSprite.h"
#include "Objects/ZTGLTexImage.h"
#include "Platform/System/Log.h"
#include "TextKinds/TextureRectangleDrawing.h"
#include "TextKinds/ZTGLText.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <numeric>

bool ZTGLText::makeTexture()
{
    if (!mTexturePending)
        return mTexBindObj != nullptr;
    mTexturePending = false;
    mTexBindObj = std::make_unique<ZTGLTexImage>();
    if (!mTexBindObj->initTextureRectWithTileImages(mTiles, mLayout.bufferCount)) {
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
    glBegin(GL_QUADS);
    if (mLayout.columns) {
        const float left = quad.from - mSizeW2;
        const float right = quad.to - mSizeW2;
        // Rows below the frame's height are left out, as the frame shows the text from its top.
        const float bottom = frameHeight();
        glTexCoord2f(quad.texFrom, bottom);
        glVertex3f(left, -mSizeH2, 0.0f);
        glTexCoord2f(quad.texTo, bottom);
        glVertex3f(right, -mSizeH2, 0.0f);
        glTexCoord2f(quad.texTo, 0.0f);
        glVertex3f(right, mSizeH2, 0.0f);
        glTexCoord2f(quad.texFrom, 0.0f);
        glVertex3f(left, mSizeH2, 0.0f);
    } else {
        const float bottom = quad.from - mSizeH2;
        const float top = quad.to - mSizeH2;
        const float width = mLayout.tileWidth;
        glTexCoord2f(0.0f, quad.texFrom);
        glVertex3f(-mSizeW2, bottom, 0.0f);
        glTexCoord2f(width, quad.texFrom);
        glVertex3f(mSizeW2, bottom, 0.0f);
        glTexCoord2f(width, quad.texTo);
        glVertex3f(mSizeW2, top, 0.0f);
        glTexCoord2f(0.0f, quad.texTo);
        glVertex3f(-mSizeW2, top, 0.0f);
    }
    glEnd();
}

void ZTGLText::ResetTex()
{
    TextureRectangleDrawing::end();
}
