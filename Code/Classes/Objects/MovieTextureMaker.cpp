/*
 * Makes a composition or movie texture and hands it over only once it has initialised; on failure
 * the texture is destroyed and null returned.
 */
#include "Objects/MovieTextureMaker.h"

#include "Objects/ZTGLTexMovie.h"
#include "Objects/ZTGLTexQuartz.h"

std::unique_ptr<ZTGLTexture> MovieTextureMaker::make(const QString& path, bool composition)
{
    if (composition) {
        auto texture = std::make_unique<ZTGLTexQuartz>();
        if (!texture->initWithCompositionPath(path))
            return nullptr;
        return texture;
    }
    auto texture = std::make_unique<ZTGLTexMovie>();
    if (!texture->initWithMoviePath(path))
        return nullptr;
    return texture;
}
