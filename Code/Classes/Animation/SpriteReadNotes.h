#pragma once

#include <QString>
#include <QStringList>

// What a read of sprites leaves out of the sprites it keeps (a value that cannot be read, which takes its
// default), noted for the user beside the sprites left out whole. In force on its own thread while it
// lives; one opened inside another adds nothing, and outside any nothing is noted.
class SpriteReadNotes
{
public:
    // Notes go to the end of `notes`; none go anywhere when it is null.
    explicit SpriteReadNotes(QStringList* notes);
    ~SpriteReadNotes();

    SpriteReadNotes(const SpriteReadNotes&) = delete;
    SpriteReadNotes& operator=(const SpriteReadNotes&) = delete;

    // The value stored under `key` of the sprite named `sprite` could not be read, for `reason`.
    static void noteUnreadValue(const QString& sprite, const QString& key, const QString& reason);

private:
    QStringList* mNotes = nullptr;
    bool mInForce = false;
};
