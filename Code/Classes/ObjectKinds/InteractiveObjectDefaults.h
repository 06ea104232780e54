#pragma once

#include "Platform/PropertyList/Value.h"

#include <QString>

// The new timeline items of the kinds that their own commands make: a sound (NewSong:) and the script
// presets of the script menu (NewScript:, tags 4020 .. 4024). Each answers the ItemDict to insert.
class InteractiveObjectDefaults
{
public:
    static constexpr int kFirstScriptPreset = 4020;
    static constexpr int kLastScriptPreset = 4024;
    // The web address of the key preset stands for a site of the user's own.
    static constexpr const char* kPresetWebAddress = "https://www.example.org/";

    // Named after the file without its extension; the path is stored as given.
    static Dict SongItemDict(const QString& path, int start, int duration);
    // A preset of the table; any other tag writes only the keys every script item has.
    static Dict ScriptItemDictOfTag(int tag, int start, int duration);
    static Dict ScriptCastDictOfTag(int tag);

private:
    static Dict itemDict(int kind, const QString& name, int start, int duration, const Dict& timeDict,
                         const Dict& castDict);
};
