/*
 * Compares the engine's Sin, Cos and Atan2 with the standard library, first in a dense sweep, then
 * at edges and for non-finite input. The Rot test then sends facings through degrees, quaternion
 * and up axis, and expects the same turn back from each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Rot.h"
#include "engine/core/Trig.h"

using namespace engine;

namespace {

// Within two float steps of the C library's answer, over many turns and at the quadrant edges.
TEST(TrigTest, AgreesWithTheLibraryWithinTwoSteps) {
    auto near = [](float ours, float theirs) {
        // Aiming at 2t + 1 steps upward for t above -1 and away from zero below it; at exactly -1
        // the step is zero. Near zero a float step is minute, so the 1e-7 term decides there.
        const float step = std::abs(std::nextafter(theirs, 2.0f * theirs + 1.0f) - theirs);
        return std::abs(ours - theirs) <= 2.0f * std::max(step, 1e-38f) + 1e-7f;
    };
    for (int i = -20000; i <= 20000; ++i) {
        const float x = static_cast<float>(i) * 0.00137f * 7.0f;
        ASSERT_TRUE(near(Sin(x), std::sin(x))) << "sin " << x;
        ASSERT_TRUE(near(Cos(x), std::cos(x))) << "cos " << x;
        const float y = static_cast<float>((i * 7919) % 2001 - 1000) * 0.01f;
        // At i = 20000 the product is 2,094,580,000, just inside a 32-bit int; a bound beyond
        // 20505 would overflow. For i = 1 the pair is y = 9.16, z = -2.834.
        const float z = static_cast<float>((i * 104729) % 1999 - 999) * 0.013f;
        ASSERT_TRUE(near(Atan2(y, z), std::atan2(y, z))) << "atan2 " << y << ", " << z;
    }
    for (float x : {kPi / 4, kPi / 2, kPi, 1.5f * kPi, 2 * kPi, 1e5f, -1e5f, 3e7f}) {
        EXPECT_TRUE(near(Sin(x), std::sin(x))) << "sin " << x;
        EXPECT_TRUE(near(Cos(x), std::cos(x))) << "cos " << x;
    }
}

TEST(TrigTest, EdgesOfAtan2AndNonFiniteArguments) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float y, x;
    };
    // The sign of a zero y picks the side of the cut: with x = -1, 0 gives pi and -0 gives -pi.
    for (Case c : {Case{0, 0}, Case{0, -1}, Case{-0.0f, -1}, Case{1, 0}, Case{-1, 0}, Case{inf, 1},
                   Case{1, -inf}, Case{-inf, -inf}, Case{1e-30f, 1e30f}}) {
        EXPECT_FLOAT_EQ(Atan2(c.y, c.x), std::atan2(c.y, c.x)) << c.y << ", " << c.x;
    }
    EXPECT_TRUE(std::isnan(Sin(inf)));
    EXPECT_TRUE(std::isnan(Cos(std::nanf(""))));
    EXPECT_TRUE(std::isnan(Atan2(std::nanf(""), 1)));
}

// The facing as a Rot: its degrees, its axes and its quaternion tell the same turn.
TEST(RotTest, DegreesAxesAndQuaternionAgree) {
    for (float degrees : {0.0f, 30.0f, 90.0f, 135.0f, 180.0f, 225.0f, 270.0f, 359.5f}) {
        const Rot r = Rot::FromDegrees(degrees);
        EXPECT_NEAR(r.Degrees(), degrees, 1e-3f);
        const glm::quat q = r.ToQuat();
        const glm::vec3 up = q * glm::vec3(0, 1, 0);
        EXPECT_NEAR(up.x, r.up().x, 1e-5f) << degrees;
        EXPECT_NEAR(up.y, r.up().y, 1e-5f) << degrees;
        const Rot back = Rot::FromQuat(q);
        EXPECT_NEAR(back.c, r.c, 1e-5f) << degrees;
        EXPECT_NEAR(back.s, r.s, 1e-5f) << degrees;
        // Tripling the vector must not change the facing: only its direction counts.
        const glm::vec3 up2 = Rot::Up(r.up() * 3.0f).up();
        EXPECT_NEAR(up2.x, r.up().x, 1e-6f) << degrees;
        EXPECT_NEAR(up2.y, r.up().y, 1e-6f) << degrees;
    }
    EXPECT_EQ(Rot::Up(glm::vec3(0.0f)), Rot{});
    const Rot sum = Rot::FromDegrees(100) * Rot::FromDegrees(-30);
    EXPECT_NEAR(sum.Degrees(), 70.0f, 1e-3f);
}

}  // namespace
