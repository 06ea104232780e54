#pragma once

#include <QString>

#include <functional>
#include <memory>

// Renders a composition file (".qtz") at a time in seconds into a 512 x 512 RGBA 2D texture of the
// current OpenGL context. Linux has no renderer for compositions: `create` answers none with the reason, and
// callers take their failure path. A test may install a factory of its own to drive the callers' other paths.
class CompositionRenderer
{
public:
    static constexpr int kSize = 512;

    using Factory =
        std::function<std::unique_ptr<CompositionRenderer>(const QString& absolutePath, QString* error)>;

    virtual ~CompositionRenderer() = default;

    // Draws the composition at `seconds` into `texture` (a 2D texture name of the current context).
    virtual void renderAtTime(double seconds, unsigned texture) = 0;

    static std::unique_ptr<CompositionRenderer> create(const QString& absolutePath, QString* error);
    // nullptr goes back to the system's answer.
    static void installFactory(Factory factory);
};
