#pragma once

#include "Platform/PropertyList/Value.h"

#include <QString>

// The dictionaries that the New commands of the scene manager write for a new timeline item: the
// ItemDict holding its SpriteDict ("start", "duration", "gTimeDict") and its CastDict ("className",
// "newObject" YES and the kind's own keys). Covers the folder, the ten primitive solids, the camera
// and the light; the kinds made from files, text, paths, charts, scripts and songs build theirs with
// their own commands. Every parameter a kind does not write stays at the constant 0.
class NewObjectDefaults
{
public:
    // Whether the kind's new item is made from the tables here.
    static bool HasDefaultsForKind(int kind);

    // The class that "className" names, empty for a kind without defaults here.
    static QString ClassNameOfKind(int kind);
    // The name of a new item, from the application's string table with the English name as key.
    static QString ItemNameOfKind(int kind);

    static Dict TimeDictOfKind(int kind);
    static Dict CastDictOfKind(int kind);
    static Dict SpriteDictOfKind(int kind, int start, int duration);
    // Folders carry an empty "subItems".
    static Dict ItemDictOfKind(int kind, int start, int duration);
    static Dict MakeGroupDict(int start, int duration) { return ItemDictOfKind(0, start, duration); }

private:
    static Dict generalBlock(float sizeX, float sizeY, float sizeZ);
};
