// Sprite archives as the sprite pasteboard and sprite files carry them: the archive checked whole, then
// its items made into sprite trees while they are read as data of the archive's version.
#include "Animation/SpriteArchiveReader.h"
#include "Animation/ZTTreeNode.h"
#include "FuzzEnvironment.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/ObjectVersionScope.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    static const bool parametersLoaded = [] {
        AnimatableParameterTable::MakeDefaulParameterList();
        return true;
    }();
    (void)parametersLoaded;
    QString reason;
    const std::optional<SpriteArchiveContents> contents =
        SpriteArchiveReader::read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &reason);
    if (!contents)
        return 0;
    ObjectVersionScope version(contents->version);
    for (const Dict& item : contents->items)
        ZTTreeNode::TreeFromDictionary(item);
    for (const SpriteArchiveContents::CarriedFile& file : contents->carriedFiles)
        SpriteArchiveReader::isPlainFileName(file.fileName);
    return 0;
}
