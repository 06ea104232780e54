#pragma once

#include <QString>

class ZTSprite;

// A sprite dragged from the outline to a file manager: written at the start of the drag as a sprite file in a
// folder of the drag's own, and offered as a file URL. The file is named after the row, reduced to one safe
// file name, with "_1", "_2", … added when the folder holds one already.
class SpriteFileDrag
{
public:
    // The written file's path; empty when it could not be written.
    static QString WriteSpriteFile(const ZTSprite& sprite, const QString& rowName, const QString& folder,
                                   bool includeTextures);
    // A file name from a row name: its last path component, never "." or "..", "Sprite" when nothing is left.
    static QString SafeFileName(const QString& rowName);
    // The path in the folder for the name and extension, with "_1", "_2", … before the extension when taken.
    static QString UniquePath(const QString& folder, const QString& baseName, const QString& extension);
};
