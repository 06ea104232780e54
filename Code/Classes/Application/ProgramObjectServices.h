#pragma once

#include "Animation/SpriteTreeObjectServices.h"

// What scene objects ask of the running program: the document tree's answers, media kinds from the
// application controller's lists, stored media paths made absolute by the preferences, and the clock.
class ProgramObjectServices : public SpriteTreeObjectServices
{
public:
    using SpriteTreeObjectServices::SpriteTreeObjectServices;

    int WhichFileKind(const QString& absolutePath) const override;
    bool isFileMovie(const QString& path) const override;
    QString GetAbsolutePathName(const QString& path) const override;
    bool isPlaying() const override;
    float ticksPerSecond() const override;
};
