#pragma once

#include <QImage>
#include <QString>

#include <functional>

// A sprite of the open document handed to the sprite library: what it is called, its kind, its preview
// (null when none could be made) and how to write its sprite file.
struct SpriteLibrarySprite
{
    QString name;
    int kind = 0;
    QImage preview;
    // Writes the sprite file at the path; false with the reason in the string when it cannot.
    std::function<bool(const QString& path, QString* error)> writeSpriteFile;
};
