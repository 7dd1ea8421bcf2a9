/*
 * Dumps the audio state of a world as JSON and checks the mixer levels, the music and the list of
 * recent sounds, then checks that a world without sound gives a null section.
 */
#include "audio/AudioDump.h"

#include <gtest/gtest.h>

#include "audio/AudioScene.h"

namespace sky::test {
namespace {

TEST(AudioDump, LevelsInDecibelsMusicAndTheLastTenSounds) {
    AudioScene s;
    s.audio->SetMusicVolume(0.5f);
    // Twelve common sounds and one interface sound overrun the list of ten. It keeps the newest,
    // oldest first: i = 11 is odd, so Victory lands at index 8 and ButtonClick at 9.
    for (int i = 0; i < 12; ++i) s.audio->PlayCommonSound(i % 2 ? "Victory" : "WinBonus");
    s.audio->PlayUISound("ButtonClick");
    const auto d = AudioDumpSection(s.w.world());
    ASSERT_TRUE(d.is_object());
    // 20 * log10(0.5) = -6.0206, while the untouched channels stay at 0 dB, full level.
    EXPECT_NEAR(d["decibels"]["MusicVolume"].get<double>(), -6.0206, 1e-3);
    EXPECT_EQ(d["decibels"]["SFXVolume"].get<double>(), 0);
    EXPECT_EQ(d["decibels"]["MasterVolume"].get<double>(), 0);
    EXPECT_TRUE(d["musicPlaying"].get<bool>());
    EXPECT_EQ(d["musicClip"], "MusicMain");
    ASSERT_EQ(d["recentSounds"].size(), 10u);
    EXPECT_EQ(d["recentSounds"][9]["name"], "ButtonClick");
    EXPECT_EQ(d["recentSounds"][9]["group"], "Interface");
    EXPECT_EQ(d["recentSounds"][8]["name"], "Victory");
    EXPECT_EQ(d["soundsStarted"].get<int>(), 14) << "the music and thirteen sounds";
}

TEST(AudioDump, NullWithoutAnAudioSystem) {
    World w;
    EXPECT_TRUE(AudioDumpSection(w).is_null());
}

}  // namespace
}  // namespace sky::test
