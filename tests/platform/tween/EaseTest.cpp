/*
 * Tests the ease functions in two layers. Parameterised suites first run every entry of kAllEases
 * through rules common to all of them, then compare chosen eases with values computed from their
 * formulas. Single tests then cover the optional overshoot, amplitude and period arguments, an
 * EaseSettings that uses a curve, and the name table. EvaluateEase is called directly with a
 * progress value, so no world or frame stepping is involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"

namespace sky {
namespace {

class EveryEase : public ::testing::TestWithParam<Ease> {};

TEST_P(EveryEase, StartsAtZeroAndEndsAtOneExactly) {
    Ease e = GetParam();
    EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f) << EaseName(e);
    EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f) << EaseName(e);
    // Out of range and NaN progress land on the ends too.
    EXPECT_EQ(EvaluateEase(e, -0.5f), 0.0f) << EaseName(e);
    EXPECT_EQ(EvaluateEase(e, 1.5f), 1.0f) << EaseName(e);
    // NaN compares false with everything, so a check built only from t < 0 and t > 1 would let it
    // through. The range check has to be written so that NaN ends up at 0.
    EXPECT_EQ(EvaluateEase(e, NAN), 0.0f) << EaseName(e);
}

// The exact end values could hide a jump right next to them, so this samples 1e-4 inside each end.
// The 0.02 tolerance leaves room for steep curves: InCirc at 1 - 1e-4 is still about 0.014 short
// of 1.
TEST_P(EveryEase, IsContinuousNearBothEnds) {
    Ease e = GetParam();
    EXPECT_NEAR(EvaluateEase(e, 1e-4f), 0.0f, 0.02f) << EaseName(e);
    EXPECT_NEAR(EvaluateEase(e, 1 - 1e-4f), 1.0f, 0.02f) << EaseName(e);
}

// The generator turns each EaseName into the test's suffix, and GoogleTest accepts only unique
// names made of letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Eases, EveryEase, ::testing::ValuesIn(kAllEases),
                         [](const auto& info) { return std::string(EaseName(info.param)); });

struct Sample {
    Ease ease;
    float t;
    float expected;
};

class EaseSamples : public ::testing::TestWithParam<Sample> {};

TEST_P(EaseSamples, MatchTheirFormula) {
    const Sample& s = GetParam();
    EXPECT_NEAR(EvaluateEase(s.ease, s.t), s.expected, 1e-4f) << EaseName(s.ease) << " at " << s.t;
}

// Expected values come from the closed formulas. InExpo at 0.5 is 2^-5 = 0.03125, and InBack is
// 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975, with OutBack as its mirror 1.0876975. OutBounce
// first touches 1 at 1 / 2.75. InFlash squares the flash value, so 0.5 at t = 1/6 becomes 0.25.
INSTANTIATE_TEST_SUITE_P(
    Formulas, EaseSamples,
    ::testing::Values(Sample{Ease::Linear, 0.3f, 0.3f}, Sample{Ease::InQuad, 0.5f, 0.25f},
                      Sample{Ease::OutQuad, 0.5f, 0.75f}, Sample{Ease::InOutQuad, 0.25f, 0.125f},
                      Sample{Ease::InCubic, 0.5f, 0.125f}, Sample{Ease::OutCubic, 0.5f, 0.875f},
                      Sample{Ease::InQuart, 0.5f, 0.0625f}, Sample{Ease::InQuint, 0.5f, 0.03125f},
                      Sample{Ease::InOutSine, 0.5f, 0.5f}, Sample{Ease::OutSine, 0.5f, 0.70710678f},
                      Sample{Ease::InExpo, 0.5f, 0.03125f}, Sample{Ease::InOutExpo, 0.5f, 0.5f},
                      Sample{Ease::InCirc, 0.5f, 0.1339746f}, Sample{Ease::InOutCirc, 0.5f, 0.5f},
                      // Back dips to -0.0996 at t = 0.2 with overshoot 1.70158... here its value at 0.5.
                      Sample{Ease::InBack, 0.5f, -0.0876975f}, Sample{Ease::OutBack, 0.5f, 1.0876975f},
                      Sample{Ease::OutBounce, 1 / 2.75f, 1.0f}, Sample{Ease::InBounce, 1 - 1 / 2.75f, 0.0f},
                      Sample{Ease::InOutBounce, 0.5f, 0.5f}, Sample{Ease::InOutElastic, 0.5f, 0.5f},
                      // Three flashes: up, down, up.
                      Sample{Ease::Flash, 1 / 3.0f, 1.0f}, Sample{Ease::Flash, 0.5f, 0.5f},
                      Sample{Ease::Flash, 2 / 3.0f, 0.0f}, Sample{Ease::InFlash, 1 / 6.0f, 0.25f}));

TEST(Ease, BackOvershootAndElasticAmplitudeAreParameters) {
    // A bigger overshoot dips further before the start.
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f, 3.0f), EvaluateEase(Ease::InBack, 0.3f));
    // Overshoot 0 is a plain cubic.
    EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
    EXPECT_GT(EvaluateEase(Ease::OutElastic, 0.1f), 1.0f);  // springs past the end
}

// The count splits progress into equal stretches that alternate between rising and falling. With 2
// the last stretch falls, so it ends on 0; with 5 it rises, so it ends on 1, and the first peak is
// at 1/5 = 0.2.
TEST(Ease, FlashCountDecidesWhereItEnds) {
    EXPECT_EQ(EvaluateEase(Ease::Flash, 1.0f, 2.0f), 0.0f);  // an even count comes back
    EXPECT_EQ(EvaluateEase(Ease::Flash, 1.0f, 5.0f), 1.0f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.2f, 5.0f), 1.0f, 1e-5f);
    // A positive period weakens the early flashes but the last one still peaks at 1.
    EXPECT_LT(EvaluateEase(Ease::Flash, 0.2f, 5.0f, 1.0f), 0.5f);
    // Sampling just short of 1 checks the approach to the last peak rather than the end value
    // itself.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 1 - 1e-6f, 5.0f, 1.0f), 1.0f, 1e-4f);
}

TEST(Ease, ACurveEasesOverItsOwnTimeRange) {
    EaseSettings settings;
    // Progress is stretched over the keys' range, so 0.5 samples time 3 and gives 5. The curve's
    // values are used as they are and may go well past 1.
    settings.curve = std::make_shared<AnimationCurve>(AnimationCurve::Linear(2, 0, 4, 10));
    EXPECT_FLOAT_EQ(settings.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(settings.Evaluate(0.5f), 5.0f);
    EXPECT_FLOAT_EQ(settings.Evaluate(1.0f), 10.0f);
}

TEST(Ease, NamesCoverEveryEase) {
    EXPECT_EQ(EaseName(Ease::InOutFlash), "InOutFlash");
    EXPECT_EQ(EaseName(Ease::OutQuad), "OutQuad");
    // The suites above take their cases from this same array, so an ease missing from it would go
    // untested. Adding one means updating this count.
    EXPECT_EQ(std::size(kAllEases), 35u);
}

}  // namespace
}  // namespace sky
