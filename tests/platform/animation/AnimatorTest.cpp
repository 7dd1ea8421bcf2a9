/*
 * Drives Animator state machines frame by frame and checks which state is current, how far it has
 * played and what was logged. Tests write parameters or call Play and CrossFade, step the world,
 * then read the result, because conditions are weighed during a frame and not when a parameter is
 * written. Most tests share one small movement graph; those about condition modes, transition
 * order, parameter keys and entry states build their own. Wrong names and types must leave the
 * machine running and log a warning.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// Builds a hero with a small movement graph. Idle and Run switch on Speed, Jump is reached from
// any state through its trigger, then gives way to Fall when it has played through, and Fall
// returns to Idle once Grounded is true. Idle is added first, which makes it the entry state. With
// the starting values no condition out of Idle holds, so the hero stays there until a test changes
// something.
class AnimatorTest : public ::testing::Test {
protected:
    // Frames of 1/64 s: state times add up exactly.
    test::TestWorld w{1.0 / 64.0};
    Animator* anim = nullptr;

    void SetUp() override {
        GameObject* hero = w->CreateObject("Hero");
        anim = hero->AddComponent<Animator>();
        anim->AddBool("Grounded", true);
        anim->AddFloat("Speed");
        anim->AddInteger("Combo");
        anim->AddTrigger("Jump");
        anim->AddState("Idle", 2.0f);
        anim->AddState("Run", 0.5f);
        // The last argument turns looping off: the state plays once and then holds its end.
        anim->AddState("Jump", 0.5f, false);
        anim->AddState("Fall", 1.0f);
        // This condition and the one below are both strict, so a Speed of exactly 0.1f moves
        // neither state and the hero cannot flip between them.
        anim->AddTransition("Idle", "Run").WhenGreater("Speed", 0.1f);
        anim->AddTransition("Run", "Idle").WhenLess("Speed", 0.1f);
        anim->AddAnyStateTransition("Jump").WhenTrigger("Jump");
        // Exit time is counted in state lengths: 1.0 is one whole pass, here 0.5 s or 32 frames.
        anim->AddTransition("Jump", "Fall").WithExitTime(1.0f);
        anim->AddTransition("Fall", "Idle").WhenTrue("Grounded");
    }
};

TEST_F(AnimatorTest, BeginsInTheFirstStateAndKeepsTime) {
    EXPECT_EQ(anim->currentStateName(), "Idle");
    // 64 frames of 1/64 s are 1 s, half of Idle's 2 s.
    w.Step(64);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(anim->cyclePhase(), 0.5f);
    anim->speed = 2;
    // At double speed this second adds 2 s of state time, one whole cycle: 0.5 + 1.0 = 1.5, with
    // the phase back at 0.5.
    w.Step(64);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.5f);  // looping: keeps counting cycles
    EXPECT_FLOAT_EQ(anim->cyclePhase(), 0.5f);
}

TEST_F(AnimatorTest, ParametersReadBackWhatWasWritten) {
    anim->SetBool("Grounded", false);
    anim->SetFloat("Speed", 2.5f);
    anim->SetInteger("Combo", 3);
    EXPECT_FALSE(anim->GetBool("Grounded"));
    EXPECT_EQ(anim->GetFloat("Speed"), 2.5f);
    EXPECT_EQ(anim->GetInteger("Combo"), 3);
    EXPECT_TRUE(anim->HasParameter("Jump"));
    EXPECT_TRUE(anim->HasParameter("Jump", AnimatorParameterType::Trigger));
    EXPECT_FALSE(anim->HasParameter("Jump", AnimatorParameterType::Bool));
    EXPECT_FALSE(anim->HasParameter("Fly"));
}

TEST_F(AnimatorTest, FloatConditionsMoveBetweenStates) {
    anim->SetFloat("Speed", 3);
    w.Step();
    EXPECT_EQ(anim->currentStateName(), "Run");
    // The frame that makes the transition adds no time to the state it enters.
    EXPECT_EQ(anim->normalizedTime(), 0);
    anim->SetFloat("Speed", 0);
    w.Step();
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionItFires) {
    std::vector<std::string> entered;
    anim->OnStateEntered.Subscribe([&](const std::string& s) { entered.push_back(s); });
    anim->SetTrigger("Jump");
    // A trigger can be read with GetBool, which is true while it waits, although SetBool on a
    // trigger is refused.
    EXPECT_TRUE(anim->GetBool("Jump"));
    // With Grounded still true, Fall would give way to Idle on the frame after it began, and the
    // check ten frames later would fail.
    anim->SetBool("Grounded", false);
    w.Step();
    EXPECT_EQ(anim->currentStateName(), "Jump");
    EXPECT_FALSE(anim->GetBool("Jump"));  // used up: no second jump from the same trigger
    // 32 frames are exactly Jump's 0.5 s. Since 1/64 has an exact binary form, the sum reaches the
    // exit time on this frame and not one later.
    w.Step(32);
    EXPECT_EQ(anim->currentStateName(), "Fall");  // the jump played through (exit time 1)
    EXPECT_EQ(anim->cyclePhase(), 0.0f);
    w.Step(10);
    EXPECT_EQ(anim->currentStateName(), "Fall");
    anim->SetBool("Grounded", true);
    w.Step();
    EXPECT_EQ(anim->currentStateName(), "Idle");
    // The entry into Idle at the start is not among the reports this subscriber receives.
    EXPECT_EQ(entered, (std::vector<std::string>{"Jump", "Fall", "Idle"}));
}

TEST_F(AnimatorTest, AnUnusedTriggerWaitsAndCanBeReset) {
    anim->AddTrigger("Wave");
    anim->AddState("Wave", 1);
    anim->AddTransition("Run", "Wave").WhenTrigger("Wave");
    anim->SetTrigger("Wave");  // no transition from Idle uses it
    w.Step(5);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    // A trigger has no time limit: it is still set after five frames in which nothing used it.
    EXPECT_TRUE(anim->GetBool("Wave"));
    anim->ResetTrigger("Wave");
    anim->SetFloat("Speed", 1);
    // The first frame goes to Run. The second gives Run's transition to Wave its chance, which it
    // would take if the trigger were still set.
    w.Step(2);
    EXPECT_EQ(anim->currentStateName(), "Run");  // the reset trigger did not carry on to Wave
}

TEST_F(AnimatorTest, NonLoopingStatesHoldTheirLastPose) {
    anim->Play("Jump");
    anim->SetBool("Grounded", false);
    // Land has no transition out, so nothing cuts short the time it is held.
    anim->AddState("Land", 0.25f, false);
    w.Step(16);
    EXPECT_FLOAT_EQ(anim->cyclePhase(), 0.5f);
    anim->Play("Land");
    // 40 frames are 0.625 s, or 2.5 times Land's length. The phase stops at 1 while the normalized
    // time runs on past it.
    w.Step(40);
    EXPECT_EQ(anim->cyclePhase(), 1.0f);
    EXPECT_GT(anim->normalizedTime(), 1.0f);
}

// One comparison to try: the integer parameter is set to value, compared with threshold under
// mode, and moves tells whether the transition should fire.
struct IntCase {
    AnimatorConditionMode mode;
    int threshold;
    int value;
    bool moves;
};

class IntConditions : public ::testing::TestWithParam<IntCase> {};

// Each case gets its own machine with a single transition, so one frame settles whether the
// condition held.
TEST_P(IntConditions, CompareTheIntegerWithTheThreshold) {
    test::TestWorld w;
    auto* a = w->CreateObject("A")->AddComponent<Animator>();
    a->AddInteger("Level");
    a->AddState("From");
    a->AddState("To");
    a->AddTransition("From", "To").Add(GetParam().mode, "Level", static_cast<float>(GetParam().threshold));
    a->SetInteger("Level", GetParam().value);
    w.Step();
    EXPECT_EQ(a->IsInState("To"), GetParam().moves);
}

// Each mode has a case that holds and one that does not. Greater and Less are tried with 2 against
// 2, which fixes both as strict.
INSTANTIATE_TEST_SUITE_P(Modes, IntConditions,
                         ::testing::Values(IntCase{AnimatorConditionMode::Equals, 2, 2, true},
                                           IntCase{AnimatorConditionMode::Equals, 2, 3, false},
                                           IntCase{AnimatorConditionMode::NotEqual, 2, 3, true},
                                           IntCase{AnimatorConditionMode::NotEqual, 2, 2, false},
                                           IntCase{AnimatorConditionMode::Greater, 2, 3, true},
                                           IntCase{AnimatorConditionMode::Greater, 2, 2, false},
                                           IntCase{AnimatorConditionMode::Less, 2, 1, true},
                                           IntCase{AnimatorConditionMode::Less, 2, 2, false}));

TEST_F(AnimatorTest, CrossFadeBlendsOverItsDuration) {
    // The target becomes the current state at once, and the old one stays only as the previous
    // state. The fade lasts 0.25 s, or 16 frames, so after 8 the weight is 0.5.
    anim->CrossFade("Run", 0.25f);
    EXPECT_EQ(anim->currentStateName(), "Run");
    EXPECT_EQ(anim->previousStateName(), "Idle");
    EXPECT_TRUE(anim->IsInTransition());
    w.Step(8);
    EXPECT_FLOAT_EQ(anim->transitionWeight(), 0.5f);
    anim->SetFloat("Speed", 0);  // would go back to Idle, but not mid-fade
    // This makes 15 frames of the 16, so the fade still holds back Run's own transition although
    // its condition is true.
    w.Step(7);
    EXPECT_EQ(anim->currentStateName(), "Run");
    // The fade runs out on the 16th frame, and by the 17th Run has gone to Idle. That transition
    // has no fade, so nothing is in transition afterwards.
    w.Step(2);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, StateSpeedCanFollowAFloatParameter) {
    anim->AddFloat("RunSpeed", 2);
    anim->AddState("Sprint", 0.5f).speedParameter = "RunSpeed";
    anim->Play("Sprint");
    w.Step(8);  // 1/8 s at twice the speed: half a 0.5 s cycle
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    // Zero is taken as a real speed and freezes the state where it is.
    anim->SetFloat("RunSpeed", 0);
    w.Step(8);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, WritesAreRecordedWithTheirFrame) {
    w.Step(2);
    anim->SetFloat("Speed", 0.25f);
    anim->SetBool("Grounded", false);
    anim->SetInteger("Combo", -4);
    anim->SetTrigger("Jump");
    anim->ResetTrigger("Jump");
    anim->SetFloat("Nope", 1);  // unknown: not recorded
    const auto& writes = anim->parameterWrites();
    // Setting and resetting the trigger count as two writes, which with the three values above
    // makes five.
    ASSERT_EQ(writes.size(), 5u);
    EXPECT_EQ(writes[0].name, "Speed");
    EXPECT_EQ(writes[0].ValueText(), "0.25");
    EXPECT_EQ(writes[0].frame, 2);
    EXPECT_EQ(writes[1].ValueText(), "false");
    EXPECT_EQ(writes[2].ValueText(), "-4");
    EXPECT_EQ(writes[3].ValueText(), "set");
    EXPECT_EQ(writes[4].ValueText(), "reset");
    EXPECT_EQ(writes[2].intValue, -4);
    anim->ClearParameterWrites();
    EXPECT_TRUE(anim->parameterWrites().empty());
}

TEST_F(AnimatorTest, TheRecordKeepsTheNewestWritesWithinItsLimit) {
    anim->maxRecordedWrites = 8;
    for (int i = 0; i < 21; ++i) anim->SetInteger("Combo", i);
    const auto& writes = anim->parameterWrites();
    // The size may be below the limit. What counts is that the writes left are an unbroken run
    // ending at 20, so only the oldest are let go.
    EXPECT_LE(writes.size(), 8u);
    EXPECT_EQ(writes.back().intValue, 20);
    for (size_t k = 1; k < writes.size(); ++k) EXPECT_EQ(writes[k].intValue, writes[k - 1].intValue + 1);
    anim->recordParameterWrites = false;
    anim->ClearParameterWrites();
    // The reference taken above still shows the live record, so it would reveal this write if
    // recording were on.
    anim->SetInteger("Combo", 1);
    EXPECT_TRUE(writes.empty());
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
    anim->SetFloat("Sped", 3);
    // The second write with the same unknown name changes nothing and must not add a second
    // warning.
    anim->SetFloat("Sped", 4);
    EXPECT_EQ(anim->GetFloat("Sped"), 0);
    anim->SetTrigger("Grounded");  // a bool, not a trigger
    anim->SetBool("Jump", true);   // a trigger, not a bool
    anim->Play("Swim");
    anim->Play("Swim");
    w.Step();
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_EQ(w.log().Count("Animator: параметр \"Sped\" не найден (Hero)"), 1);
    EXPECT_EQ(w.log().Count("Animator: параметр \"Grounded\" имеет тип Bool, а не Trigger"), 1);
    EXPECT_EQ(w.log().Count("Animator: параметр \"Jump\" имеет тип Trigger, а не Bool"), 1);
    EXPECT_EQ(w.log().Count("Animator: состояние \"Swim\" не найдено"), 1);
    // Neither write of the wrong type got through: the trigger is unset and the bool keeps its
    // starting value.
    EXPECT_FALSE(anim->GetBool("Jump"));
    EXPECT_TRUE(anim->GetBool("Grounded"));
}

// The machine resolves its names once: what is added after frames have run still counts.
TEST_F(AnimatorTest, StatesParametersAndTransitionsAddedLaterAreFollowed) {
    anim->SetFloat("Speed", 3);
    w.Step();
    EXPECT_EQ(anim->currentStateName(), "Run");
    // A transition may name a state and a parameter that do not exist yet. It cannot fire until
    // both are there, and each missing name is logged once.
    anim->AddTransition("Run", "Dash").WhenTrue("Dashing");  // neither named yet
    w.Step();
    EXPECT_EQ(anim->currentStateName(), "Run");
    EXPECT_EQ(w.log().Count("Animator: состояние \"Dash\" не найдено (Hero)"), 1);
    anim->AddState("Dash", 1.0f);
    w.Step();
    EXPECT_EQ(anim->currentStateName(), "Run");
    EXPECT_EQ(w.log().Count("Animator: параметр \"Dashing\" не найден (Hero)"), 1);
    // The last missing name arrives already true, so the next frame takes the transition.
    anim->AddBool("Dashing", true);
    w.Step();
    EXPECT_EQ(anim->currentStateName(), "Dash");
}

// One key read by machines whose parameters lie in different orders, and by one that
// declares the name only later, answers as the named read does, warnings included.
// Of several transitions whose conditions hold, an any-state one wins, then the first
// of the current state's own in the order they were added; another state's never fire.
TEST(AnimatorOrder, AnyStateFirstThenTheEarliestOwnTransition) {
    test::TestWorld w{1.0 / 64.0};
    auto* anim = w->CreateObject("Hero")->AddComponent<Animator>();
    anim->AddBool("Go", false);
    anim->AddBool("Alarm", false);
    for (const char* state : {"Idle", "Walk", "Run", "Hide"}) anim->AddState(state, 1.0f);
    // It is added before Idle's own transitions, so a machine that ignored the source state would
    // end up in Hide.
    anim->AddTransition("Walk", "Hide").WhenTrue("Go");  // another state's: never from Idle
    anim->AddTransition("Idle", "Walk").WhenTrue("Go");
    anim->AddTransition("Idle", "Run").WhenTrue("Go");
    anim->AddTransition("Nowhere", "Hide").WhenTrue("Go");  // from no state at all
    w.Step();
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->SetBool("Go", true);
    w.Step();
    EXPECT_EQ(anim->currentStateName(), "Walk");
    // A frame makes one transition at most: Go was already true when Walk was entered, yet Hide
    // takes a frame of its own.
    w.Step();
    EXPECT_EQ(anim->currentStateName(), "Hide") << "Walk's own transition, now that it is current";
    // Both this transition and Hide's own wait for Alarm, so the same frame has to choose between
    // them.
    anim->AddAnyStateTransition("Run").WhenTrue("Alarm");
    anim->AddTransition("Hide", "Idle").WhenTrue("Alarm");
    anim->SetBool("Alarm", true);
    w.Step();
    EXPECT_EQ(anim->currentStateName(), "Run") << "the any-state transition added later still wins";
}

TEST(AnimatorKeys, AKeyReadsAsTheNameAcrossMachines) {
    test::TestWorld w;
    auto* first = w->CreateObject("First")->AddComponent<Animator>();
    first->AddFloat("Speed", 2);
    first->AddBool("Dead", true);
    auto* second = w->CreateObject("Second")->AddComponent<Animator>();
    second->AddBool("Dead", false);
    second->AddFloat("Speed", 5);
    auto* late = w->CreateObject("Late")->AddComponent<Animator>();
    const AnimatorParameterKey speed("Speed"), dead("Dead");
    struct Case {
        Animator* a;
        float speed;
        bool dead;
    };
    // Speed is the first parameter of one machine and the second of the other. Going first,
    // second, first makes the key change between the two orders and back, so a place remembered
    // from the wrong machine would give a wrong value. The second round repeats this with keys
    // that have already been used.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : {Case{first, 2, true}, Case{second, 5, false}, Case{first, 2, true}}) {
            EXPECT_EQ(c.a->GetFloat(speed), c.speed);
            EXPECT_EQ(c.a->GetBool(dead), c.dead);
            EXPECT_EQ(c.a->GetFloat(speed), c.a->GetFloat("Speed"));
        }
    }
    EXPECT_EQ(late->GetFloat(speed), 0);
    EXPECT_EQ(w.log().Count("Animator: параметр \"Speed\" не найден (Late)"), 1);
    EXPECT_FALSE(first->GetBool(speed));  // a float read as a bool
    EXPECT_EQ(w.log().Count("Animator: параметр \"Speed\" имеет тип Float, а не Bool (First)"), 1);
    late->AddFloat("Speed", 7);
    // An earlier failed lookup must not stick to the key: it finds the parameter once it is
    // declared, and still reads 2 from the first machine.
    EXPECT_EQ(late->GetFloat(speed), 7);
    EXPECT_EQ(first->GetFloat(speed), 2);
}

TEST(AnimatorEntry, EntryStateAndBadLengthsFallBackWithAWarning) {
    test::TestWorld w;
    auto* a = w->CreateObject("A")->AddComponent<Animator>();
    a->AddState("Idle");
    // A length that is not positive would make normalized time meaningless, so -1 is replaced by 1
    // s and a warning is logged.
    a->AddState("Sit", -1);
    a->entryState = "Sit";
    w.Step();
    EXPECT_EQ(a->currentStateName(), "Sit");
    EXPECT_EQ(a->states()[1].length, 1.0f);
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Animator: длина состояния \"Sit\""));
    // A machine without states steps without failing and reports an empty name and zero time.
    auto* empty = w->CreateObject("B")->AddComponent<Animator>();
    w.Step();
    EXPECT_EQ(empty->currentStateName(), "");
    EXPECT_EQ(empty->normalizedTime(), 0);
}

}  // namespace
}  // namespace sky
