/*
 * Checks how a global frame maps to a frame local to a followed sprite: past either end the loop
 * mode decides between no value, the nearest end and a wrapped frame.
 */
#include "Objects/ZTGLObject.h"

#include <gtest/gtest.h>

TEST(ObjectPlacementTest, FollowersSeeTheFollowedSpriteByTheirLoopMode)
{
    // With start 10 and length 20 the end counts as inside, so frame 30 gives 20. On repeat, 35
    // gives 25 - 20 = 5 and 5 gives -5 + 20 = 15; a length of 0 gives 0.
    const struct
    {
        int global, start, length, mode;
        std::optional<int> local;
    } cases[] = {{5, 10, 20, ZTGLObject::kLinkLoopNone, std::nullopt},
                 {31, 10, 20, ZTGLObject::kLinkLoopNone, std::nullopt},
                 {30, 10, 20, ZTGLObject::kLinkLoopNone, 20},
                 {5, 10, 20, ZTGLObject::kLinkLoopClamp, 0},
                 {50, 10, 20, ZTGLObject::kLinkLoopClamp, 20},
                 {35, 10, 20, ZTGLObject::kLinkLoopRepeat, 5},
                 {5, 10, 20, ZTGLObject::kLinkLoopRepeat, 15},
                 {50, 10, 0, ZTGLObject::kLinkLoopRepeat, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ZTGLObject::LinkedLocalFrame(c.global, c.start, c.length, c.mode), c.local)
            << c.global << " " << c.mode;
}
