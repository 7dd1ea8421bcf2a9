/*
 * Tests how a Sequence lays child tweens, pauses and callbacks on one timeline and plays them in a
 * stepped world. Most tests build the sequence first, advance with RunTo, and then compare
 * transforms or recorded times with a timeline worked out by hand. Building has to come before the
 * first step, because a running sequence refuses changes. Later tests cover looping, killing with
 * and without completion, dead targets, rejected children and nesting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "TweenTestSupport.h"

namespace sky {
namespace {

class SequenceTest : public ::testing::Test, public test::TweenFixture {
protected:
    // A linear float tween that notes the world time of its start and end.
    TweenHandle Timed(const std::string& name, float duration) {
        // The setter is empty because only the callbacks matter here. They capture the name by
        // value, since they run long after this call has returned. The times they note are frame
        // times, so they fall on multiples of 1/64 s.
        return Tween::Value(0, 1, duration, [](float) {})
            .SetEase(Ease::Linear)
            .OnStart([this, name] { starts[name] = w->time.time; })
            .OnComplete([this, name] { ends[name] = w->time.time; });
    }
    std::map<std::string, double> starts, ends;
};

struct Timing {
    std::string name;
    double start, end;
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnTheTimeline) {
    double callbackAt = -1, sequenceDone = -1;
    Sequence s = Sequence::Create();
    // A fills 0 to 1 and B 1 to 1.5. Join places a tween at the start of the one placed last, so C
    // starts with B at 1, and E starts with the inserted D at 0.25. The interval is added to the
    // end of the whole timeline, 1.5, not to the end of E, which puts the callback at 2.0.
    s.Append(Timed("A", 1.0f))
        .Append(Timed("B", 0.5f))
        .Join(Timed("C", 0.25f))
        .Insert(0.25f, Timed("D", 0.5f))
        .Join(Timed("E", 0.125f))
        .AppendInterval(0.5f)
        .AppendCallback([&] { callbackAt = w->time.time; });
    s.OnComplete([&] { sequenceDone = w->time.time; });
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    RunTo(3);
    // The first frame ends at 1/64 s: that is when anything at 0 is first seen.
    const Timing table[] = {
        {"A", 1.0 / 64, 1.0}, {"B", 1.0, 1.5}, {"C", 1.0, 1.25}, {"D", 0.25, 0.75}, {"E", 0.25, 0.375},
    };
    for (const Timing& row : table) {
        // Indexing the map with a name that was never recorded yields 0, and no row expects 0, so
        // a callback that did not fire fails here.
        EXPECT_DOUBLE_EQ(starts[row.name], row.start) << row.name;
        EXPECT_DOUBLE_EQ(ends[row.name], row.end) << row.name;
    }
    EXPECT_DOUBLE_EQ(callbackAt, 2.0);
    EXPECT_DOUBLE_EQ(sequenceDone, 2.0);
}

TEST_F(SequenceTest, PrependAndInsertedCallbacksShiftAndFire) {
    std::vector<double> fired;
    Sequence s = Sequence::Create();
    // Prepending shifts everything already placed. The callback at 0.25 moves to 0.5 behind P and
    // then to 1.0 behind the interval, while A ends up at 0.75 to 1.25.
    s.Append(Timed("A", 0.5f))
        .InsertCallback(0.25f, [&] { fired.push_back(w->time.time); })
        .Prepend(Timed("P", 0.25f))
        .PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    RunTo(2);
    EXPECT_DOUBLE_EQ(starts["P"], 0.5);
    EXPECT_DOUBLE_EQ(starts["A"], 0.75);
    EXPECT_DOUBLE_EQ(ends["A"], 1.25);
    // Comparing the whole vector also proves that the callback fired just once.
    EXPECT_EQ(fired, (std::vector<double>{1.0}));
}

TEST_F(SequenceTest, ChildrenKeepTheirOwnEaseDelayAndLoops) {
    Sequence s = Sequence::Create();
    s.Append(Tween::MoveX(t, 1, 0.25f).SetEase(Ease::Linear).SetDelay(0.25f).SetLoops(2, LoopType::Yoyo))
        .Append(Tween::MoveY(t, 2, 0.5f).SetEase(Ease::Linear));
    // The first child takes its delay once plus two loops: 0.25 + 2 * 0.25 = 0.75. The second adds
    // 0.5.
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    RunTo(0.25);
    EXPECT_EQ(t.position().x, 0);  // still in the child's delay
    RunTo(0.5);
    EXPECT_EQ(t.position().x, 1);
    RunTo(0.75);
    EXPECT_EQ(t.position().x, 0);
    RunTo(1.0);
    EXPECT_FLOAT_EQ(t.position().y, 1);
    RunTo(1.25);
    EXPECT_EQ(t.position(), Vec3(0, 2, 0));
}

TEST_F(SequenceTest, LoopsRestartTheTimelineAndYoyoPlaysItBack) {
    int callbacks = 0;
    Sequence restart = Sequence::Create();
    restart.Append(Tween::MoveX(t, 1, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::MoveX(t, 3, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(2);
    GameObject* other = w->CreateObject("Other");
    Sequence yoyo = Sequence::Create();
    yoyo.Append(Tween::Scale(other->transform(), 2.0f, 0.5f)).Append(Tween::MoveZ(other->transform(), 4, 0.5f))
        .SetLoops(2, LoopType::Yoyo);
    RunTo(0.75);
    // The second move starts from the 1 that the first one left behind, so halfway to 3 is 2. Its
    // start value cannot be read while the sequence is being built, when x is still 0.
    EXPECT_FLOAT_EQ(t.position().x, 2);
    RunTo(1.0);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(other->transform().position().z, 4);  // the yoyo turns at the far end
    RunTo(1.25);
    // Halfway from the first tween's original start of 0 to 1. Had the new loop started from the
    // current x of 3, this would be 2.
    EXPECT_FLOAT_EQ(t.position().x, 0.5f);  // second loop, back at the first tween
    // The yoyo has played back to 0.75 on its timeline. That is still inside the move, so the
    // scale tween has not begun to reverse.
    EXPECT_EQ(other->transform().localScale(), Vec3(2));
    RunTo(2.0);
    EXPECT_EQ(t.position().x, 3);
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(other->transform().localScale(), Vec3(1));  // played back to the start
    EXPECT_EQ(other->transform().position().z, 0);
    EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(SequenceTest, EndlessSequencesKeepGoing) {
    int steps = 0;
    Sequence s = Sequence::Create();
    s.Append(Tween::Scale(t, 1.2f, 0.125f)).Append(Tween::Scale(t, 1.0f, 0.125f)).SetLoops(-1);
    s.OnStepComplete([&] { ++steps; });
    RunTo(10);
    EXPECT_TRUE(s.IsPlaying());
    // One loop lasts 0.25 s, so 10 s holds exactly 40.
    EXPECT_EQ(steps, 40);
    EXPECT_EQ(t.localScale(), Vec3(1));
}

TEST_F(SequenceTest, KillingASequenceByTargetFiresOnKillNotOnComplete) {
    bool childCompleted = false;
    Sequence s = Sequence::Create();
    s.Append(Tween::MoveX(t, 1, 0.5f)).Append(Tween::MoveX(t, 2, 0.5f).OnComplete([&] { childCompleted = true; }));
    // With a target of its own, the sequence can be found by IsTweening and Kill. Kill then counts
    // it as one tween and does not add its children.
    s.SetTarget(cube);
    TweenHandle h = s;
    Record(h, "seq");
    RunTo(0.25);
    EXPECT_TRUE(Tween::IsTweening(cube));
    EXPECT_EQ(Tween::Kill(cube), 1);
    // Read after the kill, so the later comparison shows that x neither jumps to an end nor keeps
    // moving.
    float x = t.position().x;
    RunTo(2);
    EXPECT_EQ(t.position().x, x);
    EXPECT_FALSE(childCompleted);
    EXPECT_EQ(calls, (std::vector<std::string>{"seqstart", "seqkill"}));
}

TEST_F(SequenceTest, KillingASequenceWithCompleteFinishesEveryChildOnce) {
    int childCompletes = 0, callback = 0;
    Sequence s = Sequence::Create();
    s.Append(Tween::MoveX(t, 1, 0.5f).OnComplete([&] { ++childCompletes; }))
        .Append(Tween::MoveY(t, 2, 0.5f).OnComplete([&] { ++childCompletes; }))
        .AppendCallback([&] { ++callback; })
        .SetTarget(cube);
    TweenHandle h = s;
    Record(h, "seq");
    // Here the first child is halfway and the second has not started. Completing must finish both
    // and fire the callback, each once, and the second Kill must find nothing left to do.
    RunTo(0.25);
    Tween::Kill(cube, true);
    Tween::Kill(cube, true);
    EXPECT_EQ(t.position(), Vec3(1, 2, 0));
    EXPECT_EQ(childCompletes, 2);
    EXPECT_EQ(callback, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"seqstart", "seqstep", "seqcomplete", "seqkill"}));
}

TEST_F(SequenceTest, AChildWhoseTargetDiesIsSkippedAndTheRestPlaysOn) {
    GameObject* doomed = w->CreateObject("Doomed");
    Sequence s = Sequence::Create();
    // The sequence has no target itself, so losing the doomed object affects only that child. The
    // slot keeps its length, and MoveY still runs from 0.5 to 1.0.
    s.Append(Tween::MoveX(doomed->transform(), 5, 0.5f))
        .Join(Tween::MoveX(t, 1, 0.5f))
        .Append(Tween::MoveY(t, 1, 0.5f));
    RunTo(0.25);
    w->Destroy(doomed);
    RunTo(1.0);
    EXPECT_EQ(t.position(), Vec3(1, 1, 0));
}

TEST_F(SequenceTest, RefusesChangesOnceRunningAndTweensAlreadyRunning) {
    auto running = Tween::MoveX(t, 1, 1.0f);
    // One step sets the tween going, which is what makes the Append below refuse it.
    w.Step();
    Sequence s = Sequence::Create();
    s.Append(Tween::MoveZ(t, 1, 1.0f)).Append(running);
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Tween: Append: твин уже запущен"));
    EXPECT_TRUE(running.IsPlaying());  // left where it was
    // A sequence inside itself would have no finite duration, so this has to be refused as well.
    s.Append(s);
    EXPECT_TRUE(w.log().Contains("сама последовательность"));
    // Starts the sequence; from here on its timeline is fixed.
    w.Step();
    s.AppendInterval(1);
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Tween: AppendInterval после запуска"));
    auto child = Tween::MoveY(t, 1, 1.0f);
    Sequence s2 = Sequence::Create();
    s2.Append(child);
    // Once appended, the child is driven by its sequence, so killing it directly only logs a
    // warning and leaves it active.
    child.Kill();
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Tween: Kill не действует на твин внутри последовательности"));
    EXPECT_TRUE(child.IsActive());
    Sequence s3 = Sequence::Create();
    s3.Append(Tween::MoveZ(t, 1, 1).SetLoops(-1));
    EXPECT_TRUE(w.log().Contains("бесконечный цикл внутри последовательности"));
    // An endless child would leave the timeline without an end, so it is counted as a single loop.
    EXPECT_FLOAT_EQ(s3.Duration(), 1.0f);
}

TEST_F(SequenceTest, SequencesNestAndUnscaledSequencesRunWhilePaused) {
    Sequence inner = Sequence::Create();
    inner.Append(Tween::MoveX(t, 1, 0.25f)).Append(Tween::MoveX(t, 2, 0.25f));
    Sequence outer = Sequence::Create();
    // The inner sequence spans 0.25 to 0.75, so x reaches 1 at 0.5, and MoveY fills the last
    // quarter. Only the outer one is set to unscaled time; the inner one and the tweens follow its
    // clock.
    outer.AppendInterval(0.25f).Append(inner).Append(Tween::MoveY(t, 1, 0.25f)).SetUpdate(true);
    w->time.timeScale = 0;
    RunTo(0.5);
    EXPECT_FLOAT_EQ(t.position().x, 1);
    RunTo(1.0);
    EXPECT_EQ(t.position(), Vec3(2, 1, 0));
}

}  // namespace
}  // namespace sky
