/*
 * Checks which clips the player's sounds send to a recording audio device, both through real
 * walking and jumping and through direct calls to the sound component. Each test clears the
 * recording just before the action it measures, so earlier plays don't count. Clips are then
 * compared by name, number or order.
 */
#include "player/PlayerAudio.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/input/Input.h"
#include "player/PlayerScene.h"

namespace sky::test {
namespace {

// Reading a clip that was never played gives 0, because the map's operator[] adds a zero entry for
// a missing key.
std::map<std::string, int> Counts(TestWorld& w) {
    std::map<std::string, int> n;
    for (const auto& c : w.audio().PlayedClips()) ++n[c];
    return n;
}

TEST(PlayerAudio, WalkingJumpingAndLandingEachMakeTheirOwnSound) {
    PlayerScene s;
    s.w.audio().Clear();
    s.w.input().HoldKey("w");
    // Steps come every 0.5 s, so 2.05 s hold four, or five if one sounds at the very start.
    s.w.Advance(2.05);
    s.w.input().ReleaseKey("w");
    auto walk = Counts(s.w);
    int steps = 0;
    for (const char* f : {"Footstep1", "Footstep2", "Footstep3", "Footstep4"}) steps += walk[f];
    EXPECT_GE(steps, 4) << "a step every half second at walking pace";
    EXPECT_LE(steps, 5);
    EXPECT_GE(walk.size(), 2u) << "the steps vary";

    s.w.Step(5);
    s.w.audio().Clear();
    s.input->OnJumpButtonPressed();
    s.StepUntilGrounded();
    s.w.Step(2);
    auto jump = Counts(s.w);
    EXPECT_EQ(jump["Jump"], 1);
    EXPECT_EQ(jump["Landing"], 1);
    for (const auto& c : s.w.audio().Plays()) EXPECT_EQ(c.group, AudioGroup::Effects) << c.clip;
}

TEST(PlayerAudio, AWinJumpHasItsOwnSound) {
    PlayerScene s;
    s.w.audio().Clear();
    s.player->PerformWinJump();
    EXPECT_EQ(Counts(s.w)["WinJump"], 1);
}

TEST(PlayerAudio, NoFootstepsOrSourceMeansSilenceWithoutFaults) {
    PlayerScene s;
    auto* sounds = s.player->GetComponent<PlayerAudio>();
    sounds->footstepSounds.clear();
    s.w.audio().Clear();
    sounds->PlayFootstep();
    EXPECT_TRUE(s.w.audio().Plays().empty());
    sounds->playerAudioSource = Ref<AudioSource>();
    sounds->PlayJumpSound();
    EXPECT_TRUE(s.w.audio().Plays().empty());
}

TEST(PlayerAudio, TheFootstepIsPickedAtRandom) {
    PlayerScene s;
    auto* sounds = s.player->GetComponent<PlayerAudio>();
    ASSERT_EQ(sounds->footstepSounds.size(), 4u);
    s.w.audio().Clear();
    // Each scripted value is scaled by the four clips and cut to an index: 0.99 x 4 = 3.96 gives
    // 3, Footstep4, and 0.5 x 4 = 2 gives Footstep3.
    s.w->random.Script({0.0f, 0.99f, 0.5f});
    sounds->PlayFootstep();
    sounds->PlayFootstep();
    sounds->PlayFootstep();
    EXPECT_EQ(s.w.audio().PlayedClips(), (std::vector<std::string>{"Footstep1", "Footstep4", "Footstep3"}));
}

}  // namespace
}  // namespace sky::test
