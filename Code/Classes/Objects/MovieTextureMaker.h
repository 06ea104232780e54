#pragma once

#include <QString>

#include <memory>

class ZTGLTexture;

// What the document's media cache makes for a movie path: a composition texture for a composition file (".qtz"), a
// movie texture otherwise; none when the file cannot be opened (the texture has logged why). The scene
// manager installs `make` as the cache's movie texture maker.
class MovieTextureMaker
{
public:
    static std::unique_ptr<ZTGLTexture> make(const QString& path, bool composition);
};
