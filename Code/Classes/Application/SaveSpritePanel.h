#pragma once

#include <QString>

#include <optional>

class QWidget;

// What the Save Sprite panel answers: the chosen file (with the sprite-file extension) and whether the
// textures are saved as path references only.
struct SpriteSaveChoice
{
    QString path;
    bool texturesAsPathReferences = false;
};

// The Save Sprite panel: a save panel for sprite files with the check box "Save Textures as path
// references" below it. None when cancelled.
class SaveSpritePanel
{
public:
    static std::optional<SpriteSaveChoice> run(const QString& suggestedName, QWidget* parent);
    // The path with the sprite-file extension, added when the user left it out.
    static QString withSpriteExtension(const QString& path);
};
