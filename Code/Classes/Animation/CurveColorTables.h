#pragma once

#include "Platform/Geometry/RGBAColor.h"

#include <QByteArray>

#include <vector>

// The colours of the curve window's curves, one per parameter: a table for ordinary sprites (the one the
// window draws and edits) and one for light sprites, both kept in the preferences as archives of colour
// strings ("gBezierAnySpriteColors", "gBezierSpriteLightColors").
class CurveColorTables
{
public:
    static constexpr int kColorCount = 76;
    // A stored table longer than this is not a colour table.
    static constexpr size_t kMaxStoredColors = 1024;

    static std::vector<RGBAColor> CreateBezierColorsArray();
    static std::vector<RGBAColor> CreateBezierColorsForSpriteLightArray();

    // A stored table padded with grey to 76 colours; the built-in table when the data does not unarchive
    // to a non-empty array of colour strings.
    static std::vector<RGBAColor> anySpriteColorsFromArchive(const QByteArray& data);
    static std::vector<RGBAColor> spriteLightColorsFromArchive(const QByteArray& data);
    static QByteArray archive(const std::vector<RGBAColor>& colors);

private:
    static std::vector<RGBAColor> fromArchive(const QByteArray& data, std::vector<RGBAColor> builtIn);
};
