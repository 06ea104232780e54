#pragma once

#include <QByteArray>
#include <QString>

class QMimeData;
class ZTSprite;
class ZTTreeNode;

// The data of a sprite-link drag (a sprite dragged from the timeline outline onto a link field): a handle
// naming a live sprite of this process. The handle is the process id and the sprite's serial; a
// receiver finds the sprite by looking it up among the sprites of the document tree, so a handle from
// another process, a malformed one, or one of a sprite that no longer exists resolves to nothing.
class SpriteLinkData
{
public:
    static const QString& mimeType();
    static QByteArray encode(const ZTSprite& sprite);
    // The live sprite below `root` that the data names, else null.
    static ZTSprite* resolve(const QByteArray& data, const ZTTreeNode* root);
    // Whether a drag carries outline rows: the sprite file they offer beside the link is for places outside
    // the program, so the program's own file drops leave it alone.
    static bool carriesRows(const QMimeData& data);
};
