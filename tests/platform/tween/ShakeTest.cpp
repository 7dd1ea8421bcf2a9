/*
 * Tests shakes and punches, which move a transform around its start and must return to it exactly.
 * Shakes are random, so ShakePath records the positions from a world with a given seed, and the
 * tests compare whole paths. The punch test tracks the largest and smallest scale while it steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TweenTestSupport.h"

namespace sky {
namespace {

std::vector<Vec3> ShakePath(uint64_t seed, bool fadeOut) {
    test::TestWorld w(test::kTweenFrame, seed);
    GameObject* cam = w->CreateObject("Camera");
    cam->transform().SetPosition(Vec3(1, 2, 3));
    Tween::Shake(cam->transform(), 1.0f, Vec3(0.5f, 0.5f, 0.5f), 10, 90, fadeOut);
    std::vector<Vec3> path;
    // One second is 64 frames of 1/64 s; the six extra steps make the last entry a position from
    // after the shake.
    for (int i = 0; i < 70; ++i) {
        w.Step();
        path.push_back(cam->transform().position());
    }
    return path;
}

TEST(Shake, ReturnsExactlyToItsStartWhenFadingOut) {
    auto path = ShakePath(7, true);
    EXPECT_EQ(path.back(), Vec3(1, 2, 3));
    float maxEarly = 0, maxLate = 0;
    for (size_t i = 0; i < 64; ++i) {
        float d = glm::length(path[i] - Vec3(1, 2, 3));
        // No offset may exceed the full strength on all three axes, about 0.866.
        EXPECT_LE(d, glm::length(Vec3(0.5f)) + 1e-4f);
        // Early means the first 0.3 s or so, late the last 0.2 s.
        if (i < 20) maxEarly = std::max(maxEarly, d);
        if (i >= 52) maxLate = std::max(maxLate, d);
    }
    EXPECT_GT(maxEarly, 0.2f);         // it really shakes
    EXPECT_LT(maxLate, maxEarly / 2);  // and dies down
}

TEST(Shake, ComesBackWithoutFadingTooAndRepeatsForOneSeed) {
    auto a = ShakePath(99, false);
    EXPECT_EQ(a.back(), Vec3(1, 2, 3));
    EXPECT_EQ(a, ShakePath(99, false));
    EXPECT_NE(a, ShakePath(100, false));
}

TEST(Punch, ScaleSwingsAndSettlesOnItsStart) {
    test::TestWorld w(test::kTweenFrame);
    GameObject* label = w->CreateObject("Label");
    label->transform().SetLocalScale(Vec3(2));
    Tween::PunchScale(label->transform(), Vec3(0.5f), 0.5f, 8, 1);
    float biggest = 0, smallest = 10;
    // The punch lasts 32 frames, so the last steps see it settled.
    for (int i = 0; i < 40; ++i) {
        w.Step();
        biggest = std::max(biggest, label->transform().localScale().x);
        smallest = std::min(smallest, label->transform().localScale().x);
    }
    EXPECT_NEAR(biggest, 2.5f, 0.05f);
    EXPECT_LT(smallest, 2.0f);  // swings below as well
    EXPECT_EQ(label->transform().localScale(), Vec3(2));
}

}  // namespace
}  // namespace sky
