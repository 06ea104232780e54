#pragma once

#include "Animation/SpriteSelection.h"
#include "DocumentTreeFixture.h"
#include "Objects/CastKind.h"

#include <initializer_list>
#include <utility>
#include <vector>

// The document tree of DocumentTreeFixture for the stage's selection and drag tests. Sprites are folders
// ("ZTGLGroup", which take every placement value) or rectangles ("ZTGLImage", which draw).
class StageTreeFixture : public DocumentTreeFixture
{
protected:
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
        return SpriteFixtures::spriteItem(name, kind,
                                          SpriteFixtures::spriteDict(className, 0, 100, std::move(values)),
                                          children, withChildren);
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

    void selectOnly(std::initializer_list<ZTSprite*> sprites)
    {
        std::vector<ZTTreeNode*> nodes;
        for (ZTSprite* s : sprites)
            nodes.push_back(s->mItem());
        tree->selection().SelectNodes(nodes);
    }
};
