#pragma once

#include "Animation/KeyFrameCurve.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/HierarchicalIndex.h"
#include "Platform/PropertyList/Value.h"

#include <QPointF>

#include <initializer_list>
#include <vector>

// Dictionaries of small sprite trees made by the tests. Group sprites ("ZTGLGroup") animate axes 0-16 and 75.
namespace SpriteFixtures {

inline BezierPath curveThrough(std::initializer_list<QPointF> keys)
{
    BezierPath curve = KeyFrameCurve::DefaultBezierPath();
    bool first = true;
    for (const QPointF& key : keys) {
        if (first)
            curve.appendMoveTo(key);
        else
            curve.appendLineTo(key);
        first = false;
    }
    return curve;
}

// A sprite of the object class `className` shown from `start` for `duration` frames.
inline Dict spriteDict(const QString& className, int start, int duration, Dict timeDict = {})
{
    return Dict{{"start", start},
                {"duration", duration},
                {"gTimeDict", std::move(timeDict)},
                {"castDict", Dict{{"className", className}}}};
}

inline Dict groupSpriteDict(int start, int duration, Dict timeDict = {})
{
    return spriteDict("ZTGLGroup", start, duration, std::move(timeDict));
}

// A tree item of the cast kind `kind` holding `spriteDict`; with children (or `withSubItems`) it is a folder.
inline Dict spriteItem(const QString& name, int kind, Dict spriteDict,
                       std::initializer_list<Dict> children = {}, bool withSubItems = false)
{
    Dict item{{"kind", kind},
              {"name", name},
              {"onOff", true},
              {"checkBoxEnabled", true},
              {"locked", false},
              {"isItemExpanded", true},
              {"spriteDict", std::move(spriteDict)}};
    if (withSubItems || children.size() > 0) {
        ValueArray subItems;
        for (const Dict& child : children)
            subItems.emplace_back(child);
        item.set("subItems", std::move(subItems));
    }
    return item;
}

inline Dict groupItem(const QString& name, Dict spriteDict, std::initializer_list<Dict> children = {},
                      bool withSubItems = false)
{
    return spriteItem(name, 0, std::move(spriteDict), children, withSubItems);
}

// The item, its object following the position of the sprite at `followed` in the tree it is read into.
inline Dict followingPosition(Dict item, std::vector<int> followed)
{
    Dict sprite = item.getDict("spriteDict");
    Dict cast = sprite.getDict("castDict");
    cast.set("linkedPosSpriteHierarchicalIndex", HierarchicalIndex(std::move(followed)).toValue());
    sprite.set("castDict", cast);
    item.set("spriteDict", sprite);
    return item;
}

inline Dict rootItem(std::initializer_list<Dict> children)
{
    ValueArray subItems;
    for (const Dict& child : children)
        subItems.emplace_back(child);
    return Dict{{"checkBoxEnabled", true}, {"onOff", true}, {"subItems", std::move(subItems)}};
}

// Loads the parameter table and puts the program state that sprites read back to a stopped clock.
inline void resetAnimationState()
{
    AnimatableParameterTable::MakeDefaulParameterList();
    gPlayBackTime = 0;
    gIsPlaying = false;
    gIsExporting = false;
    gPickName = -1;
    gPickSprites.clear();
    gSpritesSelectedSprite = nullptr;
}

} // namespace SpriteFixtures
