/*
 * Tests AnimationCurve by building curves from keys or from its factories and comparing sampled
 * values with results worked out by hand. The cases go from one smooth segment to scaled keys,
 * times outside the keys, custom tangents, several joined segments and normalised time. Each test
 * builds its own curves, so they share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "platform/tween/AnimationCurve.h"

namespace sky {
namespace {

TEST(AnimationCurve, EaseInOutIsTheSmoothStepPolynomial) {
    AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.7f, 0.9f, 1.0f})
        EXPECT_NEAR(c.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6f) << t;
}

TEST(AnimationCurve, EaseInOutScalesToItsKeys) {
    AnimationCurve c = AnimationCurve::EaseInOut(1, 10, 3, 20);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 15);
    // Time 1.5 is a quarter of the way from 1 to 3, so 0.0625 and 0.015625 are 0.25 squared and
    // cubed, and the expected value is 11.5625.
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 10 + 10 * (3 * 0.0625f - 2 * 0.015625f));
}

TEST(AnimationCurve, HoldsTheEndValuesOutsideItsKeys) {
    AnimationCurve c = AnimationCurve::EaseInOut(1, 10, 3, 20);
    EXPECT_EQ(c.Evaluate(-5), 10);
    EXPECT_EQ(c.Evaluate(0.99f), 10);
    EXPECT_EQ(c.Evaluate(3), 20);
    EXPECT_EQ(c.Evaluate(100), 20);
}

TEST(AnimationCurve, TangentsShapeTheSegment) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 3);
    // Leaving the first key steeply pulls the first half above the straight line.
    AnimationCurve steep({{0, 0, 0, 4}, {1, 1, 0, 0}});
    EXPECT_GT(steep.Evaluate(0.25f), 0.25f);
}

TEST(AnimationCurve, KeysStaySortedAndSeveralSegmentsJoin) {
    AnimationCurve c;
    EXPECT_EQ(c.Evaluate(1), 0);  // no keys: zero
    c.AddKey(2, 5);
    c.AddKey(0, 1);
    // AddKey returns the index the key lands on after sorting: time 1 falls between 0 and 2, so 1.
    EXPECT_EQ(c.AddKey(1, 3), 1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c.keys()[0].time, 0);
    EXPECT_EQ(c.keys()[2].time, 2);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 2);  // flat tangents: halfway between 1 and 3
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 4);
}

TEST(AnimationCurve, ConstantAndNormalizedEvaluation) {
    EXPECT_EQ(AnimationCurve::Constant(0, 1, 7).Evaluate(0.3f), 7);
    AnimationCurve c = AnimationCurve::Linear(10, 0, 20, 1);
    // Normalised 0.25 maps to time 12.5 on keys running from 10 to 20.
    EXPECT_FLOAT_EQ(c.EvaluateNormalized(0.25f), 0.25f);
    EXPECT_EQ(c.EvaluateNormalized(1), 1);
}

}  // namespace
}  // namespace sky
