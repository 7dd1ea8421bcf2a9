/*
 * Tests that full-screen dimming quads can be folded into one tint instead of being drawn, with
 * the final picture unchanged. The first test blends each pixel twice on the CPU: once in plain
 * draw order, once as the tinted scene under a recoloured shape. The second takes one fold through
 * quads it must refuse, one it must accept, and the calls that close or reopen it. Begin comes
 * before TryFold, and each backdrop that folds must also go through Recolor for the shapes drawn
 * before it.
 */
#include "app/render/BackdropFold.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/UISystem.h"

namespace sky {
namespace {

// Red sits in the lowest byte and alpha in the highest, so Pack(200, 40, 10, 128) is 0x800A28C8.
// Channels must be 0 to 255: nothing masks them, and a larger one would spill into its neighbour.
uint32_t Pack(int r, int g, int b, int a) {
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
           static_cast<uint32_t>(a) << 24;
}
Vec3 Rgb(uint32_t p) {
    return Vec3(static_cast<float>(p & 0xFF), static_cast<float>(p >> 8 & 0xFF), static_cast<float>(p >> 16 & 0xFF)) / 255.0f;
}
float Alpha(uint32_t p) { return static_cast<float>(p >> 24) / 255.0f; }
// Straight alpha: src is not premultiplied. White under black at 0.5 gives 0.5.
Vec3 Over(Vec3 dst, Vec3 src, float a) { return dst * (1.0f - a) + src * a; }

// The corners run round the outline from (x0, y0), and rect repeats the same box. Moving a corner
// afterwards leaves rect as it was.
UIDrawItem Quad(float x0, float y0, float x1, float y1, Color c) {
    UIDrawItem item;
    item.corners[0] = {x0, y0};
    item.corners[1] = {x0, y1};
    item.corners[2] = {x1, y1};
    item.corners[3] = {x1, y0};
    item.rect = UIRect::MinMax({x0, y0}, {x1, y1});
    item.color = c;
    return item;
}

// A shape drawn and then dimmed by backdrops gives the same pixel as the shape, recoloured,
// drawn over the picture tinted by the same backdrops.
TEST(BackdropFoldTest, FoldedBackdropsGiveTheSamePixels) {
    struct Case {
        Vec3 scene;
        uint32_t shape;
        std::vector<Color> backdrops;
    };
    // The third case stacks two backdrops: they leave 0.75 * 0.6 = 0.45 of the scene, so the joint
    // tint needs an alpha of 0.55. The last has an invisible shape under an opaque backdrop, which
    // must come out pure red.
    const Case cases[] = {
        {{0.2f, 0.5f, 0.9f}, Pack(255, 255, 255, 255), {Color(0.05f, 0.07f, 0.12f, 0.6f)}},
        {{1.0f, 1.0f, 1.0f}, Pack(200, 40, 10, 128), {Color(0, 0, 0, 0.5f)}},
        {{0.0f, 0.0f, 0.0f}, Pack(10, 220, 90, 30), {Color(0.3f, 0.2f, 0.1f, 0.25f), Color(0.9f, 0.9f, 1.0f, 0.4f)}},
        {{0.4f, 0.4f, 0.4f}, Pack(0, 0, 0, 0), {Color(1, 0, 0, 1)}},
    };
    for (const Case& c : cases) {
        const float h = Alpha(c.shape);
        Vec3 expected = Over(c.scene, Rgb(c.shape), h);
        BackdropFold fold;
        fold.Begin(true);
        uint32_t shape = c.shape;
        for (const Color& b : c.backdrops) {
            expected = Over(expected, Vec3(b.r, b.g, b.b), b.a);
            ASSERT_TRUE(fold.TryFold(Quad(0, 0, 1280, 720, b), 1280, 720));
            // Recolouring is chained in draw order, since a later backdrop also dims what the
            // earlier one added.
            shape = BackdropFold::Recolor(shape, b);
        }
        EXPECT_EQ(Alpha(shape), h) << "the shape's coverage stays";
        const Vec4 t = fold.tint();
        const Vec3 tinted = Over(c.scene, Vec3(t), t.w);
        const Vec3 got = Over(tinted, Rgb(shape), h);
        // Recolor returns 8-bit channels, so rounding can move the result; the margin is one and a
        // half steps of 255.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], expected[i], 1.5f / 255.0f);
    }
}

TEST(BackdropFoldTest, OnlyUprightScreenWideQuadsFoldAndOnlyWhileOpen) {
    const Color dim(0, 0, 0, 0.5f);
    BackdropFold fold;
    fold.Begin(true);
    EXPECT_FALSE(fold.TryFold(Quad(0, 0, 1000, 720, dim), 1280, 720)) << "short of the right edge";
    EXPECT_FALSE(fold.TryFold(Quad(0, 40, 1280, 720, dim), 1280, 720)) << "short of the bottom";
    // The moved corner ends at x -50, still off screen, so the quad covers the whole view and only
    // its slant can get it refused.
    UIDrawItem turned = Quad(-100, -100, 1380, 820, dim);
    turned.corners[1].x += 50;
    EXPECT_FALSE(fold.TryFold(turned, 1280, 720)) << "a turned quad";
    UIDrawItem clipped = Quad(0, 0, 1280, 720, dim);
    clipped.clipped = true;
    EXPECT_FALSE(fold.TryFold(clipped, 1280, 720));
    EXPECT_FALSE(fold.TryFold(Quad(0, 0, 1280, 720, Color(0, 0, 0, 0)), 1280, 720)) << "invisible";
    // A refused quad must leave no trace in the tint.
    EXPECT_EQ(fold.tint().w, 0.0f);
    EXPECT_TRUE(fold.TryFold(Quad(-20, -20, 1300, 740, dim), 1280, 720)) << "past the edges";
    fold.Block();
    EXPECT_FALSE(fold.TryFold(Quad(0, 0, 1280, 720, dim), 1280, 720)) << "after a picture";
    // Block stops further folding but keeps what was folded before it; the Begin below is what
    // clears the tint.
    EXPECT_FLOAT_EQ(fold.tint().w, 0.5f);
    fold.Begin(false);
    EXPECT_FALSE(fold.TryFold(Quad(0, 0, 1280, 720, dim), 1280, 720)) << "nothing to fold into";
    EXPECT_EQ(fold.tint().w, 0.0f);
}

}  // namespace
}  // namespace sky
