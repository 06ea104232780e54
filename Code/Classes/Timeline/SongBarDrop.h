#pragma once

#include <QCoreApplication>
#include <QStringList>

class ZTSprite;

// A sound file dropped on a song's bar becomes the song's sound. Only an unlocked song takes one, only a
// regular file that is sound, never while an export runs or a modal window is up; the first file of the
// drop is the one used. The file comes into the document as an import would bring it, and the change is
// one undo step "Set Song", so the sound it replaces is never lost.
class SongBarDrop
{
    Q_DECLARE_TR_FUNCTIONS(SongBarDrop)

public:
    static bool accepts(const ZTSprite& sprite, const QStringList& paths);
    // False, changing nothing, when the drop is refused or the file cannot come into the document.
    static bool drop(ZTSprite& sprite, const QStringList& paths);
};
