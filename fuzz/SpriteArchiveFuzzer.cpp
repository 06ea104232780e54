// Sprites as the sprite pasteboard, sprite files and documents carry them. A sprite archive is checked whole,
// then its items are made into sprite trees while they are read as data of the archive's version; bytes that
// are no sprite archive but a bare archived item dictionary (a document's sprite tree) are made into the tree
// of sprites with their objects, when its tables fit the budget a document is held to.
#include "Animation/FrameTableBudget.h"
#include "Animation/SpriteArchiveReader.h"
#include "Animation/ZTTreeNode.h"
#include "FuzzEnvironment.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/ObjectVersionScope.h"
#include "Platform/PropertyList/Archive.h"

namespace {

void readSpriteArchive(const SpriteArchiveContents& contents)
{
    ObjectVersionScope version(contents.version);
    for (const Dict& item : contents.items)
        ZTTreeNode::TreeFromDictionary(item);
    for (const SpriteArchiveContents::CarriedFile& file : contents.carriedFiles)
        SpriteArchiveReader::isPlainFileName(file.fileName);
}

void readSpriteTree(const QByteArray& bytes)
{
    QString error;
    const std::optional<Value> value = Archive::unarchive(bytes, &error);
    if (value && value->isDict() &&
        FrameTableBudget::entriesOfSpriteTree(value->dict()) <= FrameTableBudget::kMaxDocumentEntries)
        ZTTreeNode::TreeFromDictionary(value->dict());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    static const bool parametersLoaded = [] {
        AnimatableParameterTable::MakeDefaulParameterList();
        return true;
    }();
    (void)parametersLoaded;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString reason;
    if (const std::optional<SpriteArchiveContents> contents = SpriteArchiveReader::read(bytes, &reason))
        readSpriteArchive(*contents);
    else
        readSpriteTree(bytes);
    return 0;
}
