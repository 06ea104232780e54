#pragma once

#include "Animation/OVUndo.h"
#include "Animation/SpriteSelection.h"
#include "Animation/SpriteTreeObjectServices.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Platform/PropertyList/Value.h"
#include "Platform/Undo/UndoManager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

// A document tree with its undo model as the running program has them (gSpritesObj, gUndoObj), for the
// stage's selection and drag tests. Sprites are folders ("ZTGLGroup", which take every placement value)
// or rectangles ("ZTGLImage", which draw).
class StageTreeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AnimatableParameterTable::MakeDefaulParameterList();
        gPlayBackTime = 0;
        gIsPlaying = false;
        gIsExporting = false;
        gPickName = -1;
        gPickSprites.clear();
        gSpritesSelectedSprite = nullptr;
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
        gUndoObj = nullptr;
        undo.reset();
        gSpritesObj = nullptr;
        tree.reset();
    }

    // Constant values by parameter index.
    static Dict timeDict(std::initializer_list<std::pair<int, float>> values)
    {
        Dict dict;
        for (const auto& [axis, value] : values)
            dict.set(AnimatableParameterTable::TimeKeyFromIndex(axis), value);
        return dict;
    }
    static Dict item(const QString& name, int kind, const char* className, Dict values,
                     std::initializer_list<Dict> children = {}, bool withChildren = false)
    {
        Dict sprite{{"start", 0},
                    {"duration", 100},
                    {"gTimeDict", std::move(values)},
                    {"castDict", Dict{{"className", className}}}};
        Dict node{{"kind", kind},
                  {"name", name},
                  {"onOff", true},
                  {"checkBoxEnabled", true},
                  {"locked", false},
                  {"isItemExpanded", true},
                  {"spriteDict", std::move(sprite)}};
        if (withChildren || children.size() > 0) {
            ValueArray subItems;
            for (const Dict& child : children)
                subItems.emplace_back(child);
            node.set("subItems", std::move(subItems));
        }
        return node;
    }
    // A folder that shows what it holds as it is: full size, opaque.
    static Dict
    folder(const QString& name, std::initializer_list<Dict> children = {},
           Dict values =
               timeDict({{6, 100}, {7, 100}, {8, 100}, {12, 50}, {13, 50}, {14, 50}, {15, 100}, {16, 255}}))
    {
        return item(name, kCastKindGroup, "ZTGLGroup", std::move(values), children, true);
    }
    // A rectangle of `size` at (x, y, z), facing the front.
    static Dict rectangle(const QString& name, float x, float y, float z, float size)
    {
        return item(name, kCastKindRectangle, "ZTGLImage",
                    timeDict({{0, x},
                              {1, y},
                              {2, z},
                              {6, size},
                              {7, size},
                              {8, size},
                              {12, 50},
                              {13, 50},
                              {14, 50},
                              {15, 100},
                              {16, 255}}));
    }

    void load(std::initializer_list<Dict> children)
    {
        ValueArray subItems;
        for (const Dict& child : children)
            subItems.emplace_back(child);
        ASSERT_TRUE(tree->LoadSpritesDict(
            Dict{{"checkBoxEnabled", true}, {"onOff", true}, {"subItems", std::move(subItems)}}));
    }

    ZTSprite* sprite(std::initializer_list<int> positions) const
    {
        ZTTreeNode* node = tree->NodeOfHierarchicalIndex(HierarchicalIndex(std::vector<int>(positions)));
        return node ? node->sprite() : nullptr;
    }
    void selectOnly(std::initializer_list<ZTSprite*> sprites)
    {
        std::vector<ZTTreeNode*> nodes;
        for (ZTSprite* s : sprites)
            nodes.push_back(s->mItem());
        tree->selection().SelectNodes(nodes);
    }

    UndoManager undoManager;
    std::unique_ptr<ZTSprites> tree;
    std::unique_ptr<OVUndo> undo;
    std::unique_ptr<SpriteTreeObjectServices> services;
};
