// The data of a sprite-link drag, which any program can put on a drag: resolved against a live tree.
#include "Animation/SpriteLinkData.h"
#include "Animation/ZTTreeNode.h"
#include "FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    static const std::unique_ptr<ZTTreeNode> root = ZTTreeNode::TreeFromDictionary(Dict{});
    SpriteLinkData::resolve(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), root.get());
    return 0;
}
