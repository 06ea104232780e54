/*
 * Checks how a limited set of light numbers is shared between static lights and object lights.
 * Static lights take the lowest numbers, and registered object lights are given what is left above
 * them. A change of the static count or a freed light reassigns numbers, so callers have to ask
 * for a number again by handle instead of keeping it.
 */
#include "Objects/OpenGLLightAllocator.h"
#include "Platform/System/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(OpenGLLightAllocator, ObjectLightsTakeNumbersAfterTheStaticLightsAndNeverShareOne)
{
    OpenGLLightAllocator allocator;
    allocator.SetStaticLightCount(2);
    const auto a = allocator.RegisterObjectLight();
    const auto b = allocator.RegisterObjectLight();
    EXPECT_EQ(allocator.ObjectLightNumber(a), 2);
    EXPECT_EQ(allocator.ObjectLightNumber(b), 3);

    // A freed number goes to the next light; nobody is given a number in use.
    allocator.UnregisterObjectLight(a);
    const auto c = allocator.RegisterObjectLight();
    EXPECT_EQ(allocator.ObjectLightNumber(c), 2);
    EXPECT_EQ(allocator.ObjectLightNumber(b), 3);
}

TEST(OpenGLLightAllocator, AStaticLightAddedLaterMovesTheObjectLightOff_ItsNumber)
{
    OpenGLLightAllocator allocator;
    allocator.SetStaticLightCount(2);
    const auto a = allocator.RegisterObjectLight();
    ASSERT_EQ(allocator.ObjectLightNumber(a), 2);
    // The third static light claims numbers 0 to 2, so the object light that held 2 has to move to
    // 3.
    allocator.SetStaticLightCount(3);
    EXPECT_EQ(allocator.ObjectLightNumber(a), 3);
}

TEST(OpenGLLightAllocator, WithNoneFreeALightStaysDarkLogsOnceAndGetsAFreedNumber)
{
    OpenGLLightAllocator allocator;
    // Six static lights leave only 6 and 7, so the third object light finds nothing free.
    allocator.SetStaticLightCount(6);
    const auto a = allocator.RegisterObjectLight();
    const auto b = allocator.RegisterObjectLight();
    LogCapture log;
    const auto dark = allocator.RegisterObjectLight();
    EXPECT_FALSE(allocator.ObjectLightNumber(dark).has_value());
    allocator.SetStaticLightCount(6); // another reassignment must not log again
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.contains("stays dark"));

    // The dark light receives number 6 without registering again, while the light on 7 stays where
    // it is.
    allocator.UnregisterObjectLight(a);
    EXPECT_EQ(allocator.ObjectLightNumber(dark), 6);
    EXPECT_EQ(allocator.ObjectLightNumber(b), 7);
}

TEST(OpenGLLightAllocator, StaticLightsBeyondEightReserveNoMoreThanEight)
{
    OpenGLLightAllocator allocator;
    allocator.SetStaticLightCount(12);
    EXPECT_EQ(allocator.staticLightCount(), OpenGLLightAllocator::kLightCount);
    const auto a = allocator.RegisterObjectLight();
    EXPECT_FALSE(allocator.ObjectLightNumber(a).has_value());
    // An arbitrary handle reads as having no number instead of failing.
    EXPECT_FALSE(allocator.ObjectLightNumber(12345).has_value());
}

} // namespace
