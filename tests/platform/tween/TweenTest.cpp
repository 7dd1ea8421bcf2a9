/*
 * Tests single tweens from creation to their end in a world stepped by frames of 1/64 s. A test
 * creates a tween, adjusts it through its handle, advances with RunTo to an absolute time, and
 * compares the animated value with one worked out by hand. Times are mostly multiples of the
 * frame, so a check falls exactly on a quarter or half of the duration. Intermediate values are
 * compared with a tolerance, but end values mostly exactly, because a finished tween must land on
 * its target. Many tests also check the order and number of callbacks.
 */
#include <gtest/gtest.h>

#include <map>

#include "TweenTestSupport.h"
#include "platform/tween/AnimationCurve.h"

namespace sky {
namespace {

class TweenTest : public ::testing::Test, public test::TweenFixture {};

TEST_F(TweenTest, ScaleRunsOverItsDurationAndLandsExactly) {
    Tween::Scale(t, Vec3(2, 3, 4), 1.0f).SetEase(Ease::Linear);
    RunTo(0.5);
    // From a scale of 1, half of the way to 2 is 1.5 and half of the way to 4 is 2.5.
    EXPECT_FLOAT_EQ(t.localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(t.localScale().z, 2.5f);
    RunTo(1.0);
    EXPECT_EQ(t.localScale(), Vec3(2, 3, 4));
    EXPECT_EQ(tweens().ActiveCount(), 0);  // done and gone
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tween::Scale(t, 3.0f, 1.0f);
    RunTo(0.5);
    // OutQuad at 0.5 is 0.75, so the scale is 2.5; a linear default would give 2.
    EXPECT_FLOAT_EQ(t.localScale().x, 1 + 2 * 0.75f);
}

struct EndCase {
    Ease ease;
    float from, to, duration;
};

class TweenEnds : public ::testing::TestWithParam<EndCase> {};

// Computing from + (to - from) * 1 in floats can miss the target by a rounding error, so the last
// frame has to write the target itself. The equality checks below would catch the difference.
TEST_P(TweenEnds, EndValueIsSetBitForBit) {
    // The suite derives from TestWithParam alone, so each case builds the fixture as a local
    // object.
    test::TweenFixture f;
    const EndCase& c = GetParam();
    f.t.SetLocalPosition(Vec3(c.from, -c.from, 0.1f));
    float value = c.from;
    Tween::LocalMove(f.t, Vec3(c.to, -c.to, 0.7f), c.duration).SetEase(c.ease);
    Tween::Value(c.from, c.to, c.duration, [&](float v) { value = v; }).SetEase(c.ease);
    // Durations such as 0.33 are not whole numbers of frames; the extra 0.1 s makes sure the last
    // frame has passed.
    f.RunTo(c.duration + 0.1);
    EXPECT_EQ(f.t.localPosition(), Vec3(c.to, -c.to, 0.7f)) << EaseName(c.ease);
    EXPECT_EQ(value, c.to) << EaseName(c.ease);
}

// The eases include ones that overshoot or bounce before the end. A duration of 0.017 is barely
// longer than one frame, and 0.0 has no length to divide progress by.
INSTANTIATE_TEST_SUITE_P(Values, TweenEnds,
                         ::testing::Values(EndCase{Ease::OutQuad, 0.1f, 0.7f, 0.3f},
                                           EndCase{Ease::OutBack, 1.3f, -2.9f, 0.33f},
                                           EndCase{Ease::InOutElastic, 1e-3f, 1234.567f, 1.1f},
                                           EndCase{Ease::OutBounce, -0.3f, 0.3f, 0.017f},
                                           EndCase{Ease::Linear, 5.5f, 5.5f, 0.0f}));

TEST_F(TweenTest, DelayHoldsTheStartAndOnStartFiresAfterIt) {
    double startedAt = -1;
    auto h = Tween::MoveX(t, 10, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    h.OnStart([&] { startedAt = w->time.time; });
    RunTo(0.25);
    EXPECT_EQ(t.position().x, 0);
    EXPECT_EQ(startedAt, -1);
    RunTo(1.0);
    EXPECT_DOUBLE_EQ(startedAt, 0.5);
    // Half a second of motion after the delay: the delay is added in front of the duration and
    // does not shorten it.
    EXPECT_FLOAT_EQ(t.position().x, 5);
    RunTo(1.5);
    EXPECT_EQ(t.position().x, 10);
}

TEST(TweenDelay, TheFrameThatEndsADelayMovesTheTweenByWhatIsLeftOfIt) {
    // Frames of 0.1 s, a delay of 0.25 s: the third frame passes the delay by 0.05 s,
    // and that remainder is already motion. Dropping it would run the whole tween
    // 0.05 s late.
    test::TestWorld w(0.1);
    Transform& t = w->CreateObject("Cube")->transform();
    Tween::MoveX(t, 10, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
    w.Step(2);
    EXPECT_EQ(t.position().x, 0);
    w.Step(1);
    EXPECT_NEAR(t.position().x, 0.5f, 1e-3f);
    w.Step(9);  // 1.2 s: 0.95 s after the delay
    EXPECT_NEAR(t.position().x, 9.5f, 1e-3f);
    // The 13th frame ends at 1.3 s, past the end at 1.25 s, so the target is now exact.
    w.Step(1);
    EXPECT_EQ(t.position().x, 10);
}

TEST_F(TweenTest, CallbacksRunInOrderAndOnce) {
    int updates = 0;
    auto h = Tween::Scale(t, 2.0f, 0.25f).SetLoops(2);
    Record(h);
    h.OnUpdate([&] { ++updates; });
    RunTo(1.0);
    // Each loop reports a step, the last one included, and that step comes before complete and
    // kill.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "step", "step", "complete", "kill"}));
    EXPECT_EQ(updates, 32);  // one per frame of the half second
}

TEST_F(TweenTest, YoyoOfTwoLoopsEndsOnTheStartValue) {
    t.SetLocalScale(Vec3(0.3f));
    auto h = Tween::Scale(t, 1.7f, 0.5f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::OutQuad);
    RunTo(0.5);
    EXPECT_EQ(t.localScale(), Vec3(1.7f));
    RunTo(0.75);
    // Backwards the ease is mirrored: a quarter of a loop back from the end.
    float e = EvaluateEase(Ease::OutQuad, 0.5f);
    // On the way back progress falls from 1 to 0 and is eased as usual, so halfway gives 0.3 + 1.4
    // * 0.75 = 1.35. Easing the return as a fresh forward run would give 0.65 instead.
    EXPECT_NEAR(t.localScale().x, 0.3f + 1.4f * e, 1e-5f);
    RunTo(1.0);
    EXPECT_EQ(t.localScale(), Vec3(0.3f));
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, RestartLoopsJumpBackAndIncrementalLoopsBuildUp) {
    float restart = 0, incremental = 0;
    Tween::Value(0, 1, 0.5f, [&](float v) { restart = v; }).SetLoops(3, LoopType::Restart).SetEase(Ease::Linear);
    Tween::To<float>([&] { return incremental; }, [&](float v) { incremental = v; }, 1.0f, 0.5f)
        .SetLoops(3, LoopType::Incremental)
        .SetEase(Ease::Linear);
    // At 0.75 s both are halfway through their second loop. The restarting one is back at 0.5,
    // while the incremental one adds its 0.5 to the 1 already gained.
    RunTo(0.75);
    EXPECT_FLOAT_EQ(restart, 0.5f);
    EXPECT_FLOAT_EQ(incremental, 1.5f);
    RunTo(1.5);
    EXPECT_EQ(restart, 1);
    EXPECT_EQ(incremental, 3);
}

TEST_F(TweenTest, EndlessLoopsKeepGoing) {
    int steps = 0;
    auto h = Tween::MoveY(t, 1, 0.25f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
    h.OnStepComplete([&] { ++steps; });
    // That is 40.5 loops of 0.25 s. The 41st runs upwards again, so y is at 0.5.
    RunTo(10.125);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_EQ(steps, 40);
    EXPECT_EQ(h.CompletedLoops(), 40);
    EXPECT_FLOAT_EQ(t.position().y, 0.5f);  // half way up again
    // The total of an endless tween is reported as -1; passing false asks for the length of one
    // loop.
    EXPECT_EQ(h.Duration(), -1.0f);
    EXPECT_FLOAT_EQ(h.Duration(false), 0.25f);
}

TEST_F(TweenTest, ScaledTweensFreezeAtTimeScaleZeroUnscaledOnesRun) {
    float scaled = 0, real = 0;
    bool scaledStarted = false;
    Tween::Value(0, 1, 1, [&](float v) { scaled = v; }).SetEase(Ease::Linear).OnStart([&] { scaledStarted = true; });
    Tween::Value(0, 1, 1, [&](float v) { real = v; }).SetEase(Ease::Linear).SetUpdate(true);
    w->time.timeScale = 0;
    // RunTo counts real time, so it still advances while the time scale is 0.
    RunTo(0.5);
    EXPECT_EQ(scaled, 0);
    EXPECT_FALSE(scaledStarted);
    EXPECT_FLOAT_EQ(real, 0.5f);
    w->time.timeScale = 0.5;
    RunTo(1.0);
    // Half a second of real time at scale 0.5 is 0.25 s for the scaled tween.
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_EQ(real, 1);
}

TEST_F(TweenTest, RelativeAddsToTheStartAndFromStartsAtTheGivenValue) {
    t.SetPosition(Vec3(2, 0, 0));
    Tween::Move(t, Vec3(1, 1, 0), 0.5f).SetRelative();
    GameObject* other = w->CreateObject("Other");
    // From swaps the ends: 3 becomes the start and the current scale of 1 the target. The start is
    // applied immediately, or the object would show its old scale until the first frame.
    Tween::Scale(other->transform(), 3.0f, 0.5f).From();
    EXPECT_EQ(other->transform().localScale(), Vec3(3));  // at once, before any frame
    RunTo(0.5);
    EXPECT_EQ(t.position(), Vec3(3, 1, 0));
    EXPECT_EQ(other->transform().localScale(), Vec3(1));
}

TEST_F(TweenTest, WorldAndLocalMovesUnderAParent) {
    GameObject* parent = w->CreateObject("Parent");
    parent->transform().SetPosition(Vec3(10, 0, 0));
    GameObject* child = w->CreateObject("Child", parent);
    GameObject* child2 = w->CreateObject("Child2", parent);
    Tween::Move(child->transform(), Vec3(0, 5, 0), 0.5f);
    Tween::LocalMove(child2->transform(), Vec3(0, 5, 0), 0.5f);
    RunTo(0.5);
    // The world target has to be converted through the parent, to a local (-10, 5, 0), so this
    // check allows for rounding. The local move needs no conversion and is exact.
    EXPECT_NEAR(glm::length(child->transform().position() - Vec3(0, 5, 0)), 0, 1e-5f);
    EXPECT_EQ(child2->transform().localPosition(), Vec3(0, 5, 0));
    EXPECT_EQ(child2->transform().position(), Vec3(10, 5, 0));
}

// Measures the heading from the forward vector, which has no full turns in it: 450 degrees reads
// as 90. Near a half turn the sign may go either way, which is why the test below takes the
// absolute value there.
float Yaw(const Transform& t) {
    Vec3 f = t.forward();
    return std::atan2(f.x, f.z) * math::kRad2Deg;  // (-180, 180]
}

// 720 degrees ends in the orientation it started from, so blending between the two end rotations
// would show no motion at all. Only the samples on the way prove the turns: 0.125 s is 90 degrees,
// 0.5 s is 360 and 0.625 s is 450.
TEST_F(TweenTest, RotationBeyond360TurnsTwice) {
    Tween::Rotate(t, Vec3(0, 720, 0), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    RunTo(0.125);
    EXPECT_NEAR(Yaw(t), 90, 1e-3f);
    RunTo(0.25);
    EXPECT_NEAR(std::fabs(Yaw(t)), 180, 1e-3f);
    RunTo(0.5);
    EXPECT_NEAR(math::Angle(t.rotation(), Quat(1, 0, 0, 0)), 0, 0.05f);  // one full turn
    RunTo(0.625);
    EXPECT_NEAR(Yaw(t), 90, 1e-3f);  // past 360: the second turn
    RunTo(1.0);
    EXPECT_NEAR(math::Angle(t.rotation(), Quat(1, 0, 0, 0)), 0, 0.05f);
}

TEST_F(TweenTest, FastRotationTakesTheShortWay) {
    t.SetEulerAngles(Vec3(0, 350, 0));
    Tween::Rotate(t, Vec3(0, 10, 0), 1.0f).SetEase(Ease::Linear);
    RunTo(0.5);
    // The short way from 350 to 10 is 20 degrees with its middle at 0; the long way would have its
    // middle at 180.
    EXPECT_NEAR(Yaw(t), 0, 1e-3f);  // through 0, not back through 180
    RunTo(1.0);
    EXPECT_EQ(t.rotation(), glm::normalize(math::Euler(0, 10, 0)));
}

TEST_F(TweenTest, LocalRotationIsRelativeToTheParent) {
    GameObject* parent = w->CreateObject("Parent");
    parent->transform().SetEulerAngles(Vec3(0, 90, 0));
    GameObject* child = w->CreateObject("Child", parent);
    Tween::LocalRotate(child->transform(), Vec3(0, 45, 0), 0.5f).SetEase(Ease::Linear);
    RunTo(0.5);
    EXPECT_EQ(child->transform().localRotation(), glm::normalize(math::Euler(0, 45, 0)));
    // The parent's 90 degrees plus the local 45.
    EXPECT_NEAR(Yaw(child->transform()), 135, 1e-3f);
}

TEST_F(TweenTest, ColourFadeAndNamedPropertyGoThroughAccessors) {
    Color tint = Color::White();
    std::map<std::string, Color> material{{"_Color", Color::Black()}, {"_Emission", Color::Black()}};
    // The getters and setters capture locals by reference, so those variables must live for as
    // long as the tweens run.
    Tween::Color(cube, [&] { return tint; }, [&](const Color& c) { tint = c; }, Color(1, 0, 0, 1), 0.5f)
        .SetEase(Ease::Linear);
    Tween::ColorProperty(
        cube, [&](const std::string& n) { return material[n]; },
        [&](const std::string& n, const Color& c) { material[n] = c; }, "_Color", Color(0, 0, 1, 1), 0.5f);
    RunTo(0.25);
    EXPECT_FLOAT_EQ(tint.g, 0.5f);
    RunTo(0.5);
    EXPECT_EQ(tint, Color(1, 0, 0, 1));
    EXPECT_EQ(material["_Color"], Color(0, 0, 1, 1));
    // Both accessors receive the property name, so a tween writing under the wrong one would show
    // up here.
    EXPECT_EQ(material["_Emission"], Color::Black());

    // Created after the colour tween has ended, so it starts from opaque red.
    Tween::Fade(cube, [&] { return tint; }, [&](const Color& c) { tint = c; }, 0.0f, 0.5f);
    RunTo(1.0);
    EXPECT_EQ(tint, Color(1, 0, 0, 0));  // only the alpha moved
}

TEST_F(TweenTest, GenericToCoversVectorsAndColours) {
    Vec2 anchored(0, 0);
    Color text = Color::Black();
    Tween::To<Vec2>([&] { return anchored; }, [&](const Vec2& v) { anchored = v; }, Vec2(100, -50), 0.5f);
    // This call names no type, so it also checks that Color is worked out from the arguments.
    Tween::To([&] { return text; }, [&](const Color& c) { text = c; }, Color::Yellow(), 0.5f);
    RunTo(0.5);
    EXPECT_EQ(anchored, Vec2(100, -50));
    EXPECT_EQ(text, Color::Yellow());
}

TEST_F(TweenTest, CompleteJumpsToTheEndOnceAndKills) {
    auto h = Tween::Scale(t, 4.0f, 10.0f).SetDelay(1);
    Record(h);
    w.Step();
    // After one frame the tween is still in its 1 s delay. Complete skips the rest and still fires
    // start first, so listeners see the full order; the second call does nothing.
    h.Complete();
    h.Complete();
    EXPECT_EQ(t.localScale(), Vec3(4));
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "step", "complete", "kill"}));
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, KillStopsWithoutCompleting) {
    auto h = Tween::Scale(t, 4.0f, 1.0f).SetEase(Ease::Linear);
    Record(h);
    RunTo(0.25);
    h.Kill();
    h.Kill();
    RunTo(1.0);
    // A quarter of the way from 1 to 4, kept unchanged after the kill.
    EXPECT_FLOAT_EQ(t.localScale().x, 1.75f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "kill"}));
}

TEST_F(TweenTest, PausePlayAndRestart) {
    auto h = Tween::MoveX(t, 1, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    RunTo(0.25);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    RunTo(0.75);
    EXPECT_FLOAT_EQ(t.position().x, 0.25f);
    h.Play();
    // The pause lasted from 0.25 to 0.75 s, so the remaining 0.75 s of motion ends at 1.5 s.
    RunTo(1.5);
    EXPECT_EQ(t.position().x, 1);
    EXPECT_TRUE(h.IsComplete());
    EXPECT_TRUE(h.IsActive());  // kept: auto-kill is off
    h.Restart();
    // Restart writes the start value at once, without waiting for a frame.
    EXPECT_EQ(t.position().x, 0);
    RunTo(2.0);
    EXPECT_FLOAT_EQ(t.position().x, 0.5f);
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsDelay) {
    double firedAt = -1;
    int fired = 0;
    Tween::DelayedCall(0.5f, [&] {
        firedAt = w->time.time;
        ++fired;
    });
    RunTo(2);
    EXPECT_EQ(fired, 1);
    EXPECT_DOUBLE_EQ(firedAt, 0.5);
}

TEST_F(TweenTest, CallbacksMayKillEverythingAndStartNewTweens) {
    int second = 0;
    Tween::Scale(t, 2.0f, 0.25f).OnComplete([&] {
        // KillAll runs while the system is in the middle of its update, and the tween that is just
        // completing is among those it meets. The list has to survive both this and the tween
        // added on the next line.
        Tween::KillAll();
        Tween::Value(0, 1, 0.25f, [&](float) { ++second; });
    });
    Tween::Scale(cube->transform(), 2.0f, 5.0f);
    RunTo(0.25);
    EXPECT_EQ(second, 0);  // a tween made in a callback moves from the next frame
    // Only the new tween is left; the 5 s one was killed.
    EXPECT_EQ(tweens().ActiveCount(), 1);
    RunTo(1);
    // 0.25 s at 64 frames per second is 16 updates.
    EXPECT_EQ(second, 16);
}

TEST_F(TweenTest, ACurveCanBeTheEase) {
    Tween::MoveX(t, 10, 1.0f).SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1));
    RunTo(0.25);
    EXPECT_NEAR(t.position().x, 10 * (3 * 0.0625f - 2 * 0.015625f), 1e-4f);
}

TEST_F(TweenTest, BadSettingsAreLoggedAndFallBack) {
    // Each bad value is replaced and logged, and the chain carries on. Only -1 stands for endless
    // loops, so -7 is rejected. The log texts are matched, so rewording a message means changing
    // these checks.
    auto h = Tween::Scale(t, 2.0f, -1.0f).SetLoops(-7).SetDelay(-2).SetTimeScale(-1);
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Tween: недопустимая длительность"));
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Tween: недопустимое число повторов -7"));
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Tween: отрицательная задержка"));
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Tween: отрицательный масштаб времени"));
    EXPECT_EQ(h.Duration(), 0);
    // A valid scale is set before the step, which then finishes the zero-length tween in one
    // frame.
    h.SetTimeScale(1);
    w.Step();
    EXPECT_EQ(t.localScale(), Vec3(2));
    // A dead handle ignores everything.
    h.SetEase(Ease::InBack).SetLoops(3).OnComplete([] { FAIL(); });
    // The handle is dead after the step above. The FAIL callback was given to it too late, so
    // neither Complete nor Restart may run it.
    h.Complete();
    h.Restart();
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST(TweenWithoutSystem, LogsAndReturnsAnEmptyHandle) {
    // The sink has to exist before the tween is created, because the error is logged during that
    // call.
    CaptureSink log;
    World bare;
    GameObject* g = bare.CreateObject("Lonely");
    TweenHandle h = Tween::Scale(g->transform(), 2.0f, 1.0f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tween: в мире нет TweenSystem"));
}

}  // namespace
}  // namespace sky
