/*
 * Collects notes on unreadable values through a thread-local pointer to the outermost live object,
 * so reading code can report without being handed the list.
 */
#include "Animation/SpriteReadNotes.h"

#include <QCoreApplication>

namespace {
thread_local SpriteReadNotes* gSpriteReadNotes = nullptr;
} // namespace

SpriteReadNotes::SpriteReadNotes(QStringList* notes) : mNotes(notes)
{
    // mInForce stays false here, so the inner object's destructor does not end the outer one's
    // collecting.
    if (gSpriteReadNotes)
        return;
    gSpriteReadNotes = this;
    mInForce = true;
}

SpriteReadNotes::~SpriteReadNotes()
{
    if (mInForce)
        gSpriteReadNotes = nullptr;
}

void SpriteReadNotes::noteUnreadValue(const QString& sprite, const QString& key, const QString& reason)
{
    if (!gSpriteReadNotes || !gSpriteReadNotes->mNotes)
        return;
    gSpriteReadNotes->mNotes->push_back(
        QCoreApplication::translate("SpriteReadNotes",
                                    "the value \u201c%2\u201d of the sprite \u201c%1\u201d, "
                                    "which cannot be read (%3); its default is used")
            .arg(sprite, key, reason));
}
