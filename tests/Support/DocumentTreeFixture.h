#pragma once

#include "Animation/OVUndo.h"
#include "Animation/SpriteTreeObjectServices.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/Undo/UndoManager.h"
#include "SpriteFixtures.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

// A document tree with its undo model, as the running program has them (gSpritesObj, gUndoObj, the
// tree's answers to scene objects), made afresh for every test.
class DocumentTreeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SpriteFixtures::resetAnimationState();
        tree = std::make_unique<ZTSprites>();
        gSpritesObj = tree.get();
        undo = std::make_unique<OVUndo>(undoManager, *tree);
        gUndoObj = undo.get();
        services = std::make_unique<SpriteTreeObjectServices>(*tree);
        ObjectServices::install(services.get());
    }

    void TearDown() override
    {
        ObjectServices::install(nullptr);
        undo.reset();
        tree.reset();
    }

    static Dict leaf(const QString& name, int start = 0, int duration = 100, Dict timeDict = {})
    {
        return SpriteFixtures::groupItem(
            name, SpriteFixtures::groupSpriteDict(start, duration, std::move(timeDict)));
    }
    static Dict folder(const QString& name, std::initializer_list<Dict> children, bool expanded = true)
    {
        Dict item = SpriteFixtures::groupItem(name, SpriteFixtures::groupSpriteDict(0, 100), children, true);
        item.set("isItemExpanded", expanded);
        return item;
    }

    void load(std::initializer_list<Dict> children)
    {
        ASSERT_TRUE(tree->LoadSpritesDict(SpriteFixtures::rootItem(children)));
    }

    // The node at child positions from the root.
    ZTTreeNode* node(std::initializer_list<int> positions) const
    {
        return tree->NodeOfHierarchicalIndex(HierarchicalIndex(std::vector<int>(positions)));
    }
    ZTSprite* sprite(std::initializer_list<int> positions) const
    {
        ZTTreeNode* found = node(positions);
        return found ? found->sprite() : nullptr;
    }

    QByteArray xml() const { return PropertyListCodec::toXml(tree->GetSpritesDict()); }

    // The names of the root's children and their children, depth first, groups' children in brackets.
    QString outline() const { return tree->rootNode() ? namesOf(*tree->rootNode()) : QString(); }

    // Ends the user event: what it registered becomes one undo step.
    void endEvent() { undoManager.closeEventGroup(); }

    UndoManager undoManager;
    std::unique_ptr<ZTSprites> tree;
    std::unique_ptr<OVUndo> undo;
    std::unique_ptr<SpriteTreeObjectServices> services;

private:
    static QString namesOf(const ZTTreeNode& parent)
    {
        QStringList names;
        for (int i = 0; i < parent.numberOfChildren(); ++i) {
            const ZTTreeNode* child = parent.childAtIndex(i);
            names << (child->isGroup() ? child->name() + "[" + namesOf(*child) + "]" : child->name());
        }
        return names.join(' ');
    }
};
