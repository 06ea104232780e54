// Sprite trees as documents, sprite files and the pasteboard carry them: an archived item dictionary
// made into the tree of sprites with their objects, when its tables fit the budget a document is held to.
#include "Animation/FrameTableBudget.h"
#include "Animation/ZTTreeNode.h"
#include "FuzzEnvironment.h"
#include "Objects/AnimatableParameterTable.h"
#include "Platform/PropertyList/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    static const bool parametersLoaded = [] {
        AnimatableParameterTable::MakeDefaulParameterList();
        return true;
    }();
    (void)parametersLoaded;
    QString error;
    const std::optional<Value> value =
        Archive::unarchive(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &error);
    if (value && value->isDict() &&
        FrameTableBudget::entriesOfSpriteTree(value->dict()) <= FrameTableBudget::kMaxDocumentEntries)
        ZTTreeNode::TreeFromDictionary(value->dict());
    return 0;
}
