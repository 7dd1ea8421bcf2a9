/*
 * Plays constant-level clips through an AudioSource in a headless test world and measures what the
 * recording audio device mixed over given time windows. Because the samples are flat, a peak or
 * RMS reading equals the product of clip level, source volume and group gain, so the tests can
 * state exact numbers. The tests that measure sound turn mixing on first, then play, then advance
 * the world, since the readings cover only time that has been stepped. Two further tests cover the
 * list of recent starts and a rest in a synthesised arpeggio.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/audio/Synth.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// The sample count is truncated, so 0.5 s at 22050 Hz gives 11025 samples, all equal to level.
std::shared_ptr<const AudioClip> Flat(AudioSystem& audio, const std::string& name, double seconds, float level) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = 22050;
    clip.samples.assign(static_cast<size_t>(seconds * clip.sampleRate), level);
    return audio.clips().Register(std::move(clip));
}

struct MixScene {
    test::TestWorld w{1.0 / 50.0};
    AudioSystem& audio = *w->GetSystem<AudioSystem>();
    AudioSource* source = nullptr;
    MixScene() {
        // Mixing is off until asked for, so it has to start before a test plays anything it wants
        // to measure.
        w.audio().StartMixing();
        source = w->CreateObject("Speaker")->AddComponent<AudioSource>();
        source->playOnAwake = false;
    }
};

TEST(RecordingMix, RendersEachVoiceAtItsVolumeAndGroupGainForItsLength) {
    MixScene s;
    s.audio.mixer().SetFloat("SFXVolume", -6.0206f);  // half
    s.source->volume = 0.8f;
    s.source->PlayOneShot(Flat(s.audio, "Flat", 0.5, 0.5f));
    s.w.Advance(1.0);
    const auto& rec = s.w.audio();
    // The tolerance is just over one 0.02 s frame.
    EXPECT_NEAR(rec.mixSeconds(), 1.0, 0.021);
    // 0.5 × 0.8 × 0.5 = 0.2; the window keeps 0.05 s clear of both ends of the clip.
    EXPECT_NEAR(rec.MixPeak(0.05, 0.45), 0.5f * 0.8f * 0.5f, 1e-3);
    EXPECT_EQ(rec.MixPeak(0.55, 1.0), 0) << "it ends with its clip";
}

TEST(RecordingMix, SilenceWhileMutedOrPausedAndLoopsGoOn) {
    MixScene s;
    s.source->clip = Flat(s.audio, "Loop", 0.3, 0.25f);
    s.source->loop = true;
    s.source->outputGroup = AudioGroup::Music;
    s.source->Play();
    s.w.Advance(1.0);
    // The window covers more than three passes of the 0.3 s clip, and a gap at a seam would pull
    // the RMS below 0.25.
    EXPECT_NEAR(s.w.audio().MixRms(0.1, 0.95), 0.25f, 1e-3) << "a loop plays past its end";
    s.audio.mixer().SetFloat("MusicVolume", -80);
    s.w.Advance(0.5);
    EXPECT_EQ(s.w.audio().MixPeak(1.05, 1.5), 0) << "the floor is silence";
    s.audio.mixer().SetFloat("MusicVolume", 0);
    s.audio.SetListenerPaused(true);
    s.w.Advance(0.5);
    s.audio.SetListenerPaused(false);
    s.w.Advance(0.5);
    // Counting back from the end keeps the window inside the last 0.5 s, after the pause, whether
    // or not the recording grew while paused.
    EXPECT_GT(s.w.audio().MixRms(s.w.audio().mixSeconds() - 0.4, s.w.audio().mixSeconds()), 0.2f);
}

TEST(RecordingMix, NothingIsMixedUntilAsked) {
    test::TestWorld w;
    auto* source = w->CreateObject("Speaker")->AddComponent<AudioSource>();
    source->PlayOneShot(w->GetSystem<AudioSystem>()->clips().Find("Jump"));
    w.Advance(0.5);
    EXPECT_FALSE(w.audio().mixing());
    EXPECT_TRUE(w.audio().mix().empty());
    EXPECT_EQ(w.audio().MixRms(0, 1), 0);
}

TEST(AudioSystemRecent, KeepsTheLastTenSoundsStartedOldestFirst) {
    MixScene s;
    for (int i = 0; i < 13; ++i) s.source->PlayOneShot(Flat(s.audio, "S" + std::to_string(i), 0.1, 0.1f));
    std::array<AudioSystem::StartedSound, AudioSystem::kRecentStarts> recent;
    // Thirteen starts leave S3 to S12 in the list, while startCount still counts all 13.
    ASSERT_EQ(s.audio.RecentStarts(recent), 10u);
    EXPECT_EQ(recent[0].clip->name, "S3");
    EXPECT_EQ(recent[9].clip->name, "S12");
    EXPECT_EQ(recent[9].group, AudioGroup::Effects);
    EXPECT_EQ(s.audio.startCount(), 13u);
}

TEST(Synth, ARestIsASilentStep) {
    SynthRecipe r;
    r.waveform = Waveform::Square;
    r.duration = 0.3f;
    r.arpeggio = {0, kSynthRest, 0};
    r.noteSeconds = 0.1f;
    r.retrigger = true;
    AudioClip clip = Synthesize("R", r, 1000);
    ASSERT_EQ(clip.samples.size(), 300u);
    float middle = 0, first = 0;
    // At 1000 Hz each 0.1 s note is 100 samples, so the rest fills 100 to 199; two samples at each
    // edge are left out.
    for (size_t i = 102; i < 198; ++i) middle = std::max(middle, std::abs(clip.samples[i]));
    for (size_t i = 0; i < 100; ++i) first = std::max(first, std::abs(clip.samples[i]));
    EXPECT_LT(middle, 1e-6f);
    EXPECT_GT(first, 0.2f);
}

}  // namespace
}  // namespace sky
