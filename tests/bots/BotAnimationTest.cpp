/*
 * Checks how bots look and sound without building a city. The animator tests call the setters of
 * BotAnimator, step a world in ticks of 0.1 s, and compare the component's own flags with the
 * parameters that arrive in the Animator. BotStaticAnimator is checked for its timed change
 * between two idles. The voice tests move a tagged player around a bot at the origin and read the
 * AudioSource or the recorded clips, after an initial silence of about three seconds has passed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "bots/BotAnimator.h"
#include "bots/BotStaticAnimator.h"
#include "bots/BotVoice.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

// Declares the parameters the bot animators write and one state. It runs before the bot's animator
// component is added, so that component finds a complete Animator on its object. The object owns
// the result.
Animator* Machine(GameObject* g) {
    auto* a = g->AddComponent<Animator>();
    for (const char* b : {"isIdle", "isGrounded", "isRunning", "isInAir", "isInAirMove", "isClashed", "isDead", "isMoving"})
        a->AddBool(b);
    a->AddFloat("IdleVariation");
    a->AddFloat("SpeedVariation");
    a->AddState("Idle");
    return a;
}

// Each test gets a new world. The constructor's single step lets BotAnimator start up, so the
// tests begin with its first parameter values already written.
class BotAnimatorTest : public ::testing::Test {
protected:
    TestWorld tw{0.1};
    Animator* machine = nullptr;
    BotAnimator* anim = nullptr;
    BotAnimatorTest() {
        GameObject* g = tw->CreateObject("Bot");
        machine = Machine(g);
        anim = g->AddComponent<BotAnimator>();
        tw.Step();
    }
};

struct SpeedCase {
    float speed;
    float variation;
    bool running;
};
class BotSpeeds : public BotAnimatorTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(BotSpeeds, NormalisesOverFiveMetresAndRunsAboveThree) {
    // The draw has to be scripted before the speed is set, as jitter would push the variation
    // outside that tolerance.
    tw->random.Script({0.5f});  // no jitter this time
    anim->SetMovementSpeed(GetParam().speed);
    tw.Step();
    EXPECT_NEAR(machine->GetFloat("SpeedVariation"), GetParam().variation, 1e-5f);
    EXPECT_EQ(anim->isRunning, GetParam().running);
    EXPECT_EQ(machine->GetBool("isRunning"), GetParam().running);
}

INSTANTIATE_TEST_SUITE_P(Speeds, BotSpeeds,
                         ::testing::Values(SpeedCase{0.05f, 0, false}, SpeedCase{2.5f, 0.5f, false},
                                           SpeedCase{4, 0.8f, true}, SpeedCase{9, 1, true}));

TEST_F(BotAnimatorTest, WritesTheStateMachineOnlyWhenSomethingChanged) {
    // Drops the writes made while the fixture started, so that only the loop below is counted.
    machine->ClearParameterWrites();
    for (int i = 0; i < 10; ++i) {
        anim->SetIdle(true);
        anim->SetGrounded(true);
        tw.Step();
    }
    size_t idleWrites = 0;
    // IdleVariation is left out because it moves by itself while the bot idles. The comparison
    // adds 1 for a write to any other parameter.
    for (const auto& w : machine->parameterWrites()) idleWrites += w.name != "IdleVariation";
    EXPECT_EQ(idleWrites, 0u) << "unchanged flags write nothing";
    // A real change must still get through, which shows that the zero above does not come from an
    // animator that has stopped working.
    anim->SetClashed(true);
    tw.Step();
    EXPECT_TRUE(machine->GetBool("isClashed"));
}

TEST_F(BotAnimatorTest, IdleVariationsChangeEveryFewSecondsNeverToTheSameOne) {
    std::vector<float> targets;
    float last = -1;
    for (int i = 0; i < 200; ++i) {  // 20 s
        tw.Step();
        if (anim->targetIdleVariation != last) {
            targets.push_back(anim->targetIdleVariation);
            last = anim->targetIdleVariation;
        }
    }
    // Four to ten switches in 20 s means one every 2 to 5 s on average.
    EXPECT_GE(anim->idleSwitchCount(), 4);
    EXPECT_LE(anim->idleSwitchCount(), 10);
    for (size_t i = 1; i < targets.size(); ++i) EXPECT_NE(targets[i], targets[i - 1]);
    for (float t : targets) EXPECT_LT(t, 5.0f);
}

TEST_F(BotAnimatorTest, RunningStopsTheIdleSwitchingUntilIdleAgain) {
    // Six seconds get the idle switching under way first, so that running has something to stop.
    tw.Advance(6);
    anim->SetRunning(true);
    tw.Step();
    const int switches = anim->idleSwitchCount();
    EXPECT_FALSE(anim->isSwitchingIdle);
    EXPECT_EQ(machine->GetFloat("IdleVariation"), 0);
    // Twelve seconds would hold several switches if the switching still ran.
    tw.Advance(12);
    EXPECT_EQ(anim->idleSwitchCount(), switches);
    anim->SetRunning(false);
    anim->SetIdle(true);
    tw.Advance(6);
    EXPECT_GT(anim->idleSwitchCount(), switches);
}

TEST_F(BotAnimatorTest, DeathClearsTheFlagsAndTheResetBringsTheIdleBack) {
    anim->SetRunning(true);
    tw.Step();
    // No step follows: SetDead and ResetAnimations must write to the Animator themselves, not
    // leave it to the next update.
    anim->SetDead(true);
    EXPECT_TRUE(machine->GetBool("isDead"));
    EXPECT_FALSE(machine->GetBool("isRunning"));
    EXPECT_FALSE(machine->GetBool("isIdle"));
    anim->ResetAnimations();
    EXPECT_FALSE(machine->GetBool("isDead"));
    EXPECT_TRUE(machine->GetBool("isIdle"));
    EXPECT_TRUE(anim->isSwitchingIdle);
}

// The index of the current idle goes into IdleVariation as a number. With readings at 1, 11 and 21
// s the value goes 2, 4, 2, so each interval brings one change.
TEST(BotStaticAnimatorTest, AlternatesBetweenItsTwoIdlesAtTheInterval) {
    TestWorld tw{0.1};
    GameObject* g = tw->CreateObject("Statue");
    Animator* machine = Machine(g);
    auto* anim = g->AddComponent<BotStaticAnimator>();
    anim->mainIdleAnimationIndex = 2;
    anim->secondaryIdleAnimationIndex = 4;
    anim->useSecondaryIdleAnimation = true;
    tw.Advance(1);
    EXPECT_FLOAT_EQ(machine->GetFloat("IdleVariation"), 2);
    tw.Advance(10);
    EXPECT_FLOAT_EQ(machine->GetFloat("IdleVariation"), 4);
    EXPECT_FALSE(anim->isCurrentlyMainAnimation);
    tw.Advance(10);
    EXPECT_FLOAT_EQ(machine->GetFloat("IdleVariation"), 2);
    anim->SetEnabled(false);
    EXPECT_TRUE(anim->isCurrentlyMainAnimation);
    EXPECT_FALSE(anim->isSwitchingIdle);
}

// ---------------------------------------------------------------- voice

class BotVoiceTest : public ::testing::Test {
protected:
    TestWorld tw{0.1};
    GameObject* player = nullptr;
    AudioSource* source = nullptr;
    BotVoice* voice = nullptr;
    BotVoiceTest() {
        player = tw->CreateObject("Player");
        player->tag = "Player";
        // A hundred metres is out of hearing, so nothing plays while the fixture waits out the
        // silence.
        player->transform().SetPosition(Vec3(0, 0, 100));
        GameObject* bot = tw->CreateObject("Bot");
        source = bot->AddComponent<AudioSource>();
        // Otherwise the source could start by itself, and the tests could not credit the sound to
        // BotVoice.
        source->playOnAwake = false;
        source->clip = tw->GetSystem<AudioSystem>()->clips().Find("BotVoice");
        voice = bot->AddComponent<BotVoice>();
        tw.Advance(3.1);  // the initial silence
    }
    // Moves the player and steps once so that the voice reacts. The bot stays at the origin, so
    // the length of p is the distance.
    void PlayerAt(const Vec3& p) {
        player->transform().SetPosition(p);
        tw.Step();
    }
};

// The order of the positions matters: 11 m keeps a voice that is already playing, but does not
// start one. The gap keeps a player at the edge from switching the sound on and off.
TEST_F(BotVoiceTest, PlaysNearKeepsPlayingInTheGapAndStopsBeyond) {
    ASSERT_TRUE(voice->isActive);
    ASSERT_NE(source->clip, nullptr);
    PlayerAt(Vec3(0, 0, 9));
    EXPECT_TRUE(source->isPlaying());
    PlayerAt(Vec3(0, 0, 11));
    EXPECT_TRUE(source->isPlaying()) << "between play and stop distance nothing changes";
    PlayerAt(Vec3(0, 0, 12.5f));
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(BotVoiceTest, VeryCloseTheClipRestartsEveryInterval) {
    // Starts the recorded clips from zero, so the counts below are the starts since the player
    // came close.
    tw.audio().Clear();
    PlayerAt(Vec3(0, 0, 4));
    EXPECT_TRUE(voice->isInRestartMode);
    EXPECT_EQ(tw.audio().PlayedClips().size(), 1u);
    tw.Advance(2.8);
    EXPECT_EQ(tw.audio().PlayedClips().size(), 1u);
    tw.Advance(0.3);  // past the 3 s mark: from the beginning again
    EXPECT_EQ(tw.audio().PlayedClips().size(), 2u);
    // About 6.1 s after the first start, so the third one is due.
    tw.Advance(3.0);
    EXPECT_EQ(tw.audio().PlayedClips().size(), 3u);
    for (const std::string& clip : tw.audio().PlayedClips()) EXPECT_EQ(clip, "BotVoice");
}

// The horizontal distance is 1 m each time, so the height decides: 25 m above and 11 m below are
// silent, 9 m below plays.
TEST_F(BotVoiceTest, APlayerFarAboveHearsNothing) {
    PlayerAt(Vec3(0, 25, 1));
    EXPECT_FALSE(source->isPlaying());
    PlayerAt(Vec3(0, -11, 1));
    EXPECT_FALSE(source->isPlaying());
    PlayerAt(Vec3(0, -9, 1));
    EXPECT_TRUE(source->isPlaying());
}

// Made without the fixture, whose constructor already waits out the delay. Both objects stand at
// the same spot, so the silence at 2.5 s cannot come from distance; at 3.2 s the voice plays.
TEST(BotVoiceSilence, NothingDuringTheInitialDelay) {
    TestWorld tw{0.1};
    GameObject* player = tw->CreateObject("Player");
    player->tag = "Player";
    GameObject* bot = tw->CreateObject("Bot");
    auto* source = bot->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = tw->GetSystem<AudioSystem>()->clips().Find("BotVoice");
    bot->AddComponent<BotVoice>();
    tw.Advance(2.5);
    EXPECT_FALSE(source->isPlaying());
    tw.Advance(0.7);
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace sky::test
