/*
 * Maps a toolbar tag to a palette and a palette to its list of buttons, which the palette window
 * lays out in the order given.
 */
#include "Application/ObjectPalettes.h"

#include "Application/MenuItemTag.h"

ObjectPalettes::Palette ObjectPalettes::paletteForToolbarTag(int tag)
{
    if (tag == MenuItemTag::kNew3DPalette)
        return Palette::Objects3D;
    if (tag == MenuItemTag::kImportSpriteFile)
        return Palette::Imports;
    return Palette::Objects2D;
}

std::vector<ObjectPalettes::Entry> ObjectPalettes::entries(Palette palette)
{
    switch (palette) {
    case Palette::Objects3D:
        return {{4003, "Cube"}, {4004, "Sphere"}, {4005, "Cylinder"}, {4006, "Pie"},
                {4007, "Tube"}, {4008, "Cone"},   {4013, "Torus"},    {4015, "3D Text"},
                {4029, "Path"}, {4026, "Camera"}, {4028, "Light"},    {4011, "Folder"}};
    case Palette::Imports:
        // Two inert entries bring the six commands to eight, which fills two rows of four.
        return {{4012, "Sprite"}, {4016, "SVG Extrusion"}, {4017, "SVG Revolution"}, {4032, "Sound"},
                {4030, "OBJ"},    {4031, "3DS"},           {kInertButton, ""},       {kInertButton, ""}};
    case Palette::Objects2D:
        // Leaves the switch for the return below, which thus also serves a value outside the
        // enumeration.
        break;
    }
    return {{4001, "2D Text"}, {4025, "Lettering"}, {4027, "Counter"}, {4002, "Rectangle"},
            {4014, "Circle"},  {4018, "Star"},      {4020, "Script"},  {kInertButton, ""}};
}
