#include "Animation/SpriteLinkData.h"

#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace {

// The process id and the sprite's serial, each as 64 bits, big-endian.
constexpr qsizetype kDataSize = 16;

} // namespace

const QString& SpriteLinkData::mimeType()
{
    static const QString type = QStringLiteral("application/x-orvanti-sprite-link");
    return type;
}

QByteArray SpriteLinkData::encode(const ZTSprite& sprite)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << qint64(QCoreApplication::applicationPid()) << sprite.serial();
    return data;
}

ZTSprite* SpriteLinkData::resolve(const QByteArray& data, const ZTTreeNode* root)
{
    if (!root || data.size() != kDataSize)
        return nullptr;
    QDataStream stream(data);
    qint64 process = 0;
    quint64 identity = 0;
    stream >> process >> identity;
    if (stream.status() != QDataStream::Ok || process != QCoreApplication::applicationPid())
        return nullptr;
    // A serial is never given twice, so a sprite that went away is not found even when a new one took its
    // memory.
    for (ZTSprite* sprite : root->SpritesDescendentOfItem()) {
        if (sprite->serial() == identity)
            return sprite;
    }
    return nullptr;
}

bool SpriteLinkData::carriesRows(const QMimeData& data)
{
    return data.hasFormat(mimeType());
}
