/*
 * Checks the conversion between linear volume and decibels and the mixer built on it. A mixer
 * keeps named levels in decibels; GroupGain turns the levels that apply to a group into one linear
 * factor by multiplying them. The range runs from -80 to 20 dB, and the lower end counts as
 * complete silence. No audio device is needed, as the results can be read straight from the mixer.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

using sky::AudioGroup;
using sky::AudioMixer;

TEST(AudioMixer, LinearToDecibelAndBack) {
    struct Case {
        float linear, decibels, readBack;
    };
    // Decibels are 20 * log10(linear), so 0.1 gives -20. Zero, negative and tiny inputs stop at
    // -80 and read back as 1e-4, not as the value put in.
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f},        {0.5f, -6.0206f, 0.5f},   {0.1f, -20.0f, 0.1f},
        {0.01f, -40.0f, 0.01f},    {1e-4f, -80.0f, 1e-4f},   {0.0f, -80.0f, 1e-4f},
        {-1.0f, -80.0f, 1e-4f},    {1e-6f, -80.0f, 1e-4f},   {2.0f, 6.0206f, 2.0f},
    };
    for (const auto& c : cases) {
        float db = sky::LinearToDecibel(c.linear);
        EXPECT_NEAR(db, c.decibels, 1e-3f) << c.linear;
        // The tolerance scales with the value, since a fixed one would hide errors near 1e-4.
        EXPECT_NEAR(sky::DecibelToLinear(db), c.readBack, c.readBack * 1e-4f) << c.linear;
    }
    EXPECT_EQ(sky::LinearToDecibel(std::numeric_limits<float>::quiet_NaN()), sky::kDecibelFloor);
}

TEST(AudioMixer, StandardMixerExposesTheThreeLevelsAtZeroDecibels) {
    AudioMixer m = AudioMixer::Standard();
    for (const char* name : {"MasterVolume", "MusicVolume", "SFXVolume"}) {
        // Starting from 99 shows up a GetFloat that returns true without writing.
        float db = 99;
        EXPECT_TRUE(m.GetFloat(name, db)) << name;
        EXPECT_EQ(db, 0.0f) << name;
    }
    for (auto g : {AudioGroup::Music, AudioGroup::Effects, AudioGroup::Interface}) EXPECT_EQ(m.GroupGain(g), 1.0f);
}

TEST(AudioMixer, SetFloatClampsToTheFloorAndCeiling) {
    AudioMixer m = AudioMixer::Standard();
    const std::pair<float, float> cases[] = {{-6.0206f, -6.0206f}, {-80.0f, -80.0f}, {-200.0f, -80.0f},
                                             {20.0f, 20.0f},       {45.0f, 20.0f},   {0.0f, 0.0f}};
    for (auto [set, stored] : cases) {
        // A value out of range is still accepted: the call returns true and stores the nearest
        // limit, so 45 becomes 20.
        EXPECT_TRUE(m.SetFloat("MusicVolume", set));
        float db = 0;
        ASSERT_TRUE(m.GetFloat("MusicVolume", db));
        EXPECT_EQ(db, stored) << set;
    }
}

TEST(AudioMixer, UnknownNamesAndNaNAreRefusedWithAWarning) {
    AudioMixer m = AudioMixer::Standard();
    sky::CaptureSink log;
    float db = 5;
    EXPECT_FALSE(m.SetFloat("VoiceVolume", -10));
    EXPECT_FALSE(m.GetFloat("VoiceVolume", db));
    // A refused read leaves the caller's variable as it was.
    EXPECT_EQ(db, 5.0f);
    EXPECT_FALSE(m.SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(m.GetFloat("MusicVolume", db));
    EXPECT_EQ(db, 0.0f);
    EXPECT_TRUE(log.Contains(sky::LogLevel::Warning, "VoiceVolume"));
    // Three calls were refused but two entries were logged, so a refusal does not always get a
    // line of its own.
    EXPECT_EQ(log.entries.size(), 2u);
}

TEST(AudioMixer, GroupGainMultipliesItsLevelsAndTheFloorSilences) {
    AudioMixer m = AudioMixer::Standard();
    m.SetFloat("MasterVolume", sky::LinearToDecibel(0.5f));
    m.SetFloat("SFXVolume", sky::LinearToDecibel(0.5f));
    EXPECT_NEAR(m.GroupGain(AudioGroup::Music), 0.5f, 1e-5f);
    EXPECT_NEAR(m.GroupGain(AudioGroup::Effects), 0.25f, 1e-5f);
    EXPECT_NEAR(m.GroupGain(AudioGroup::Interface), 0.25f, 1e-5f);  // interface sounds follow the effects level
    // This stores -80 dB, which as a plain conversion would be 1e-4. The gain must be exactly 0,
    // so the floor is handled as silence.
    m.SetFloat("SFXVolume", sky::LinearToDecibel(0.0f));
    EXPECT_EQ(m.GroupGain(AudioGroup::Effects), 0.0f);
    EXPECT_EQ(m.GroupGain(AudioGroup::Interface), 0.0f);
    EXPECT_NEAR(m.GroupGain(AudioGroup::Music), 0.5f, 1e-5f);
    m.SetFloat("MasterVolume", -80);
    EXPECT_EQ(m.GroupGain(AudioGroup::Music), 0.0f);
}
