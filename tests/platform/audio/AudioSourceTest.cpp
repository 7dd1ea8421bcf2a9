/*
 * Checks AudioSource together with AudioSystem and a device that records each request instead of
 * making sound. A source asks the system for voices, the system follows their time frame by frame
 * and passes requests to the device, and the tests compare both ends: what the source reports and
 * what the device was told. Clips are made with exact lengths, so the frame on which a sound ends
 * can be worked out. Changed volumes and mixer levels reach the device on a step, so those tests
 * step before they look.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "support/TestWorld.h"

using sky::AudioClip;
using sky::AudioGroup;
using sky::AudioSource;
using sky::AudioSystem;
using Kind = sky::RecordingAudioDevice::Kind;
using sky::test::TestWorld;

namespace {

// A clip of exactly `seconds` at 22050 Hz.
std::shared_ptr<const AudioClip> Tone(AudioSystem& audio, const std::string& name, double seconds) {
    // The sample count sets the length: 0.5 s gives 11025 samples. The constant value does not
    // matter to a device that only records.
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = 22050;
    clip.samples.assign(static_cast<size_t>(seconds * clip.sampleRate), 0.25f);
    return audio.clips().Register(std::move(clip));
}

// Runs at 60 frames a second, so 0.5 s is 30 frames. The world is declared first because the audio
// system belongs to it and is looked up from it.
struct Fixture {
    TestWorld w{1.0 / 60.0};
    AudioSystem& audio = *w->GetSystem<AudioSystem>();
    AudioSource* source = nullptr;

    Fixture() {
        auto* obj = w->CreateObject("Speaker");
        source = obj->AddComponent<AudioSource>();
    }
    // The cast is there to call audio() from a const method; the record is only read. Each
    // comparison adds 1 for a call of the wanted kind.
    int Count(Kind kind) const {
        int n = 0;
        for (const auto& c : const_cast<TestWorld&>(w).audio().calls) n += c.kind == kind;
        return n;
    }
};

}  // namespace

TEST(AudioSource, OneShotReachesTheDeviceWithItsGroupAndVolume) {
    Fixture f;
    f.source->outputGroup = AudioGroup::Interface;
    f.source->volume = 0.8f;
    f.source->PlayOneShot(f.audio.clips().Find("ButtonClick"), 0.5f);
    auto plays = f.w.audio().Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "ButtonClick");
    EXPECT_EQ(plays[0].group, AudioGroup::Interface);
    // The scale given to the call multiplies the source's own volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
    EXPECT_FALSE(plays[0].loop);
    // A one-shot alone makes the source count as playing, although its clip was never set.
    EXPECT_TRUE(f.source->isPlaying());
}

TEST(AudioSource, RequestsReachTheDeviceInOrder) {
    Fixture f;
    f.source->clip = Tone(f.audio, "Loop", 1.0);
    f.source->loop = true;
    f.source->outputGroup = AudioGroup::Music;
    // Calls recorded so far would shift the indices checked below.
    f.w.audio().Clear();
    f.source->Play();
    f.source->PlayOneShot(f.audio.clips().Find("Jump"));
    // Stop ends the one-shot as well as the main clip, in the order they were started, which gives
    // the last two calls.
    f.source->Stop();
    const auto& calls = f.w.audio().calls;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, Kind::Play);
    EXPECT_EQ(calls[0].clip, "Loop");
    EXPECT_TRUE(calls[0].loop);
    EXPECT_EQ(calls[0].group, AudioGroup::Music);
    EXPECT_EQ(calls[1].kind, Kind::Play);
    EXPECT_EQ(calls[1].clip, "Jump");
    // The source is set to loop, but its one-shots do not follow that setting.
    EXPECT_FALSE(calls[1].loop);
    EXPECT_EQ(calls[2].kind, Kind::Stop);
    EXPECT_EQ(calls[3].kind, Kind::Stop);
    EXPECT_EQ(calls[2].voice, calls[0].voice);
    EXPECT_EQ(calls[3].voice, calls[1].voice);
    EXPECT_FALSE(f.source->isPlaying());
}

class AudioSourcePitch : public ::testing::TestWithParam<float> {};

TEST_P(AudioSourcePitch, PlaysForTheClipLengthDividedByThePitch) {
    Fixture f;
    const float pitch = GetParam();
    f.source->clip = Tone(f.audio, "Half", 0.5);
    f.source->pitch = pitch;
    f.source->Play();
    ASSERT_TRUE(f.source->isPlaying());
    // Pitches 1, 2 and 0.5 give 30, 15 and 60 frames. Rounding keeps a tiny division error from
    // costing a frame.
    const int frames = static_cast<int>(std::lround(0.5 / pitch * 60.0));
    f.w.Step(frames - 1);
    EXPECT_TRUE(f.source->isPlaying()) << "one frame before the end";
    f.w.Step(1);
    EXPECT_FALSE(f.source->isPlaying()) << "at the end";
    // A finished voice is removed from the system, not merely marked as ended.
    EXPECT_EQ(f.audio.voiceCount(), 0u);
    ASSERT_EQ(f.w.audio().Plays().size(), 1u);
    EXPECT_FLOAT_EQ(f.w.audio().Plays()[0].pitch, pitch);
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioSourcePitch, ::testing::Values(1.0f, 2.0f, 0.5f));

TEST(AudioSource, LoopingKeepsPlayingAndTimeWraps) {
    Fixture f;
    f.source->clip = Tone(f.audio, "Short", 0.25);
    f.source->loop = true;
    f.source->Play();
    // One second is four passes of the 0.25 s clip.
    f.w.Step(60);
    EXPECT_TRUE(f.source->isPlaying());
    EXPECT_LT(f.source->time(), 0.25);
    // The device is told once to loop, so a wrap sends it no stop.
    EXPECT_EQ(f.Count(Kind::Stop), 0);
}

TEST(AudioSource, OneShotsKeepTheSourcePlayingUntilTheLastEnds) {
    Fixture f;
    f.source->PlayOneShot(Tone(f.audio, "A", 0.1));
    f.source->PlayOneShot(Tone(f.audio, "B", 0.3));
    // After 0.2 s the 0.1 s sound has ended and the 0.3 s one is still going. The next advance
    // brings the total to 0.35 s, past its end too.
    f.w.Advance(0.2);
    EXPECT_TRUE(f.source->isPlaying());
    EXPECT_EQ(f.audio.voiceCount(), 1u);
    f.w.Advance(0.15);
    EXPECT_FALSE(f.source->isPlaying());
}

TEST(AudioSource, PlayAgainRestartsTheClip) {
    Fixture f;
    f.source->clip = Tone(f.audio, "Voice", 1.0);
    f.source->Play();
    f.w.Advance(0.5);
    // A second Play stops the old voice and starts another, hence one Stop and still a single
    // voice.
    f.source->Play();
    EXPECT_DOUBLE_EQ(f.source->time(), 0.0);
    EXPECT_EQ(f.Count(Kind::Stop), 1);
    EXPECT_EQ(f.audio.voiceCount(), 1u);
    // This is 0.75 s into the restarted clip. Without the restart it would be at 1.25 s, past the
    // 1 s end.
    f.w.Advance(0.75);
    EXPECT_TRUE(f.source->isPlaying());
}

TEST(AudioSource, PauseHoldsThePlaceAndUnPauseGoesOn) {
    Fixture f;
    f.source->clip = Tone(f.audio, "Voice", 0.5);
    f.source->Play();
    f.w.Step(15);
    f.source->Pause();
    EXPECT_FALSE(f.source->isPlaying());
    const double held = f.source->time();
    // These frames outlast the clip, but paused time does not count. 15 of its 30 frames were
    // played before the pause, so 15 remain after it.
    f.w.Step(60);
    EXPECT_DOUBLE_EQ(f.source->time(), held);
    f.source->UnPause();
    f.w.Step(14);
    EXPECT_TRUE(f.source->isPlaying());
    f.w.Step(1);
    EXPECT_FALSE(f.source->isPlaying());
    // Pausing and resuming send one call each.
    EXPECT_EQ(f.Count(Kind::SetVoicePaused), 2);
}

TEST(AudioSource, ListenerPauseFreezesEveryVoiceAndTellsTheDevice) {
    Fixture f;
    f.source->clip = Tone(f.audio, "Voice", 0.5);
    f.source->Play();
    f.audio.SetListenerPaused(true);
    EXPECT_TRUE(f.w.audio().paused);
    f.w.Step(120);
    // Under a listener pause the source still reports that it is playing, unlike after its own
    // Pause. 120 frames are four times the clip's length, yet its time stays at 0.
    EXPECT_TRUE(f.source->isPlaying());
    EXPECT_DOUBLE_EQ(f.source->time(), 0.0);
    f.audio.SetListenerPaused(false);
    EXPECT_FALSE(f.w.audio().paused);
    f.w.Step(30);
    EXPECT_FALSE(f.source->isPlaying());
}

TEST(AudioSource, TimeScaleDoesNotSlowSound) {
    Fixture f;
    f.w->time.timeScale = 0;
    f.source->clip = Tone(f.audio, "Voice", 0.5);
    f.source->Play();
    // Voices run on unscaled time: 30 frames end the 0.5 s clip although game time stands still.
    f.w.Step(30);
    EXPECT_FALSE(f.source->isPlaying());
}

TEST(AudioSource, VolumeAndMuteFollowWhilePlaying) {
    Fixture f;
    f.source->clip = Tone(f.audio, "Voice", 2.0);
    f.source->Play();
    // Volume and mute are plain fields. The step compares the resulting volume with the last one
    // sent and calls the device only if it differs, so unmuting and setting 0.25 in one frame
    // gives a single call.
    f.source->mute = true;
    f.w.Step();
    f.source->mute = false;
    f.source->volume = 0.25f;
    f.w.Step();
    f.w.Step();  // nothing changed: nothing sent
    std::vector<float> volumes;
    for (const auto& c : f.w.audio().calls)
        if (c.kind == Kind::SetVoiceVolume) volumes.push_back(c.volume);
    EXPECT_EQ(volumes, (std::vector<float>{0.0f, 0.25f}));
}

TEST(AudioSource, MixerAndListenerLevelsReachTheDeviceAsGroupGains) {
    Fixture f;
    f.audio.mixer().SetFloat("MasterVolume", -80);
    f.w.Step();
    EXPECT_EQ(f.w.audio().GroupGain(AudioGroup::Music), 0.0f);
    EXPECT_EQ(f.w.audio().GroupGain(AudioGroup::Interface), 0.0f);
    f.audio.mixer().SetFloat("MasterVolume", 0);
    f.audio.mixer().SetFloat("MusicVolume", sky::LinearToDecibel(0.5f));
    f.audio.SetListenerVolume(0.5f);
    f.w.Step();
    // The mixer's music level and the listener volume multiply: 0.5 * 0.5 = 0.25. Effects have
    // only the listener's 0.5.
    EXPECT_NEAR(f.w.audio().GroupGain(AudioGroup::Music), 0.25f, 1e-5f);
    EXPECT_NEAR(f.w.audio().GroupGain(AudioGroup::Effects), 0.5f, 1e-5f);
}

TEST(AudioSource, PlayOnAwakeStartsWithTheSceneAndDeactivationStops) {
    TestWorld w;
    AudioSource* music = nullptr;
    w.Load([&](sky::World& world) {
        auto* obj = world.CreateObject("Music");
        music = obj->AddComponent<AudioSource>();
        // The clip is set after the component is added, so the automatic start has to wait until
        // the scene has been filled in.
        music->clip = world.GetSystem<AudioSystem>()->clips().Find("MusicMain");
        music->loop = true;
        music->outputGroup = AudioGroup::Music;
    });
    ASSERT_TRUE(music->isPlaying());
    auto plays = w.audio().Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "MusicMain");
    EXPECT_TRUE(plays[0].loop);
    music->gameObject().SetActive(false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(w.audio().calls.back().kind, Kind::Stop);
    // Activating the object again starts the music without a call to Play.
    music->gameObject().SetActive(true);
    EXPECT_TRUE(music->isPlaying());
}

TEST(AudioSource, DestroyingTheObjectStopsItsSounds) {
    Fixture f;
    f.source->clip = Tone(f.audio, "Voice", 2.0);
    f.source->loop = true;
    f.source->Play();
    f.w->Destroy(&f.source->gameObject());
    // The destruction has been carried out by the end of this step, and the looping voice, which
    // would never end by itself, goes with it.
    f.w.Step();
    EXPECT_EQ(f.audio.voiceCount(), 0u);
    EXPECT_EQ(f.Count(Kind::Stop), 1);
}

TEST(AudioSource, NothingPlaysWithoutAClipOrWhenDisabled) {
    Fixture f;
    f.source->Play();  // no clip: quietly nothing
    f.source->PlayOneShot(nullptr);
    EXPECT_TRUE(f.w.log().Contains(sky::LogLevel::Warning, "PlayOneShot"));
    f.source->SetEnabled(false);
    f.source->clip = Tone(f.audio, "Voice", 1.0);
    f.source->Play();
    EXPECT_TRUE(f.w.log().Contains(sky::LogLevel::Warning, "выключенном"));
    EXPECT_TRUE(f.w.audio().Plays().empty());
    EXPECT_FALSE(f.source->isPlaying());
    // An unknown name gives null, which PlayOneShot answers with a warning and no sound.
    EXPECT_EQ(f.audio.clips().Find("NoSuchSound"), nullptr);
}

// A sound card that opens after the scene began: the music goes on there, short sounds
// already under way are let go, and nothing the game sees changes.
TEST(AudioSource, ALateDeviceTakesOverTheLoopsWithoutChangingTheVoices) {
    Fixture f;
    f.source->outputGroup = AudioGroup::Music;
    f.source->clip = Tone(f.audio, "Loop", 1.0);
    f.source->loop = true;
    f.source->volume = 0.6f;
    f.source->Play();
    auto* sfx = f.w->CreateObject("Sfx")->AddComponent<AudioSource>();
    sfx->PlayOneShot(Tone(f.audio, "Click", 0.5));
    auto* held = f.w->CreateObject("Held")->AddComponent<AudioSource>();
    held->clip = Tone(f.audio, "HeldLoop", 1.0);
    held->loop = true;
    held->Play();
    held->Pause();
    // Moves the voices off zero, so that a position reset by the change of device would be
    // noticed.
    f.w.Step(6);
    const size_t voices = f.audio.voiceCount();
    const double position = f.source->time();

    auto late = std::make_unique<sky::RecordingAudioDevice>();
    // Ownership goes to the audio system in the next call, so a plain pointer is kept for reading
    // the record.
    auto* card = late.get();
    f.audio.AdoptDevice(std::move(late));
    auto plays = card->Plays();
    // Only the two loops are started on the new device, the paused one included; "Click" is not
    // sent.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "Loop");
    EXPECT_EQ(plays[0].group, AudioGroup::Music);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.6f);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(plays[1].clip, "HeldLoop");
    int pausedCalls = 0;
    for (const auto& c : card->calls) pausedCalls += c.kind == Kind::SetVoicePaused && c.paused;
    EXPECT_EQ(pausedCalls, 1) << "a paused loop stays paused on the new card";
    EXPECT_EQ(f.audio.voiceCount(), voices);
    EXPECT_DOUBLE_EQ(f.source->time(), position);
    EXPECT_TRUE(sfx->isPlaying()) << "the short sound still runs its course here";

    f.audio.AdoptDevice(nullptr);  // nothing to adopt: the card stays
    // The source still holds the voice it got before the change, and its Stop has to arrive at the
    // new card.
    f.source->Stop();
    EXPECT_EQ(card->calls.back().kind, Kind::Stop);
}
