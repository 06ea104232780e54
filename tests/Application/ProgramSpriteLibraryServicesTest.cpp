/*
 * Runs a table of kinds through keepsTextures: a 2D text, a counter and kind 26 keep their
 * textures only when texts are saved as images, while a cube keeps its own even without that
 * choice.
 */
#include "Application/ProgramSpriteLibraryServices.h"
#include "Objects/CastKind.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramSpriteLibraryServices, TextsKeepTheirPicturesOnlyWhenTheyAreSavedAsImages)
{
    const struct
    {
        int kind;
        bool textAsImage;
        bool keeps;
    } cases[] = {
        {kCastKind2DText, false, false},
        {kCastKind2DText, true, true},
        {kCastKindCounter, false, false},
        {kCastKindCounter, true, true},
        {26, false, false},
        {26, true, true},
        {kCastKindCube, false, true},
        {kCastKindRectangle, true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramSpriteLibraryServices::keepsTextures(c.kind, c.textAsImage), c.keeps)
            << "kind " << c.kind << (c.textAsImage ? " saved as image" : "");
}

} // namespace
