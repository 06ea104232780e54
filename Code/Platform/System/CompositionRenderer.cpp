/*
 * Creation goes to the installed factory; without one it answers null and fills the error when
 * given a place for it.
 */
#include "Platform/System/CompositionRenderer.h"

namespace {
CompositionRenderer::Factory& installedFactory()
{
    // Built on first use, so a factory can be installed even during static initialisation.
    static CompositionRenderer::Factory factory;
    return factory;
}
} // namespace

std::unique_ptr<CompositionRenderer> CompositionRenderer::create(const QString& absolutePath, QString* error)
{
    if (installedFactory())
        return installedFactory()(absolutePath, error);
    if (error)
        *error = QStringLiteral("composition files (\".qtz\") cannot be rendered on this system");
    return nullptr;
}

void CompositionRenderer::installFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}
