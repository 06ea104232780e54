#pragma once

#include "Objects/ObjectServices.h"

class ZTSprites;

// The answers scene objects get about the document's sprite tree (hierarchical indexes of their links),
// taken from a ZTSprites. The application's services derive from this class so that the tree's answers
// come with its own, and the inspector hears of position links; every other question keeps the base answer.
class SpriteTreeObjectServices : public ObjectServices
{
public:
    explicit SpriteTreeObjectServices(const ZTSprites& tree) : mTree(tree) {}

    std::optional<HierarchicalIndex> HierarchicalIndexOfSprite(ObjectSprite* sprite) const override;
    ObjectSprite* SpriteOfHierarchicalIndex(const HierarchicalIndex& index) const override;
    // The inspector's link fields follow every position link made or dropped.
    void SetPositionsSpriteLinkOutlets(ObjectSprite* sprite) override;

private:
    const ZTSprites& mTree;
};
