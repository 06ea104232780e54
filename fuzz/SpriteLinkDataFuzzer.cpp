// The data of a sprite-link drag, which any program can put on a drag: resolved against a live tree of
// nested sprites. The first byte may ask for this process's id and for the identity of one of the tree's
// sprites (as a drag from our own timeline carries them) to stand in the data, so that the lookup is
// reached; what resolves must be a sprite of the tree, and a handle of ours must resolve to its sprite.
#include "Animation/SpriteLinkData.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "FuzzEnvironment.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cstdlib>

namespace {

Dict spriteItem(const QString& name, ValueArray children)
{
    Dict item{{"name", name}, {"kind", 3}};
    if (!children.empty())
        item.set("subItems", children);
    return item;
}

const ZTTreeNode& liveTree()
{
    static const std::unique_ptr<ZTTreeNode> root = ZTTreeNode::TreeFromDictionary(Dict{
        {"kind", -2},
        {"name", "Root"},
        {"subItems", ValueArray{spriteItem("A", {spriteItem("A1", {}), spriteItem("A2", {spriteItem("A21", {})})}),
                                spriteItem("B", {})}}});
    return *root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    if (size < 1)
        return 0;
    const ZTTreeNode& root = liveTree();
    const std::vector<ZTSprite*> sprites = root.SpritesDescendentOfItem();
    QByteArray handle(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const uint8_t choice = data[0];
    ZTSprite* named = nullptr;
    if ((choice & 0x80) && handle.size() >= 8) {
        QByteArray ours;
        QDataStream stream(&ours, QIODevice::WriteOnly);
        stream << qint64(QCoreApplication::applicationPid());
        if ((choice & 0x40) && !sprites.empty() && handle.size() >= 16) {
            named = sprites[choice % sprites.size()];
            stream << quint64(reinterpret_cast<quintptr>(named));
        }
        handle.replace(0, ours.size(), ours);
    }
    ZTSprite* resolved = SpriteLinkData::resolve(handle, &root);
    if (resolved && std::find(sprites.begin(), sprites.end(), resolved) == sprites.end())
        std::abort();
    if (named && handle.size() == 16 && resolved != named)
        std::abort();
    if (named && SpriteLinkData::resolve(SpriteLinkData::encode(*named), &root) != named)
        std::abort();
    return 0;
}
