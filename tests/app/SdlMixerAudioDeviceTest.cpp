// The sound card device under SDL's dummy driver (set for every test): it mixes
// into nothing, but channels, chunks and volumes are the real ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "RunSkyhop.h"
#include "app/SdlMixerAudioDevice.h"

namespace sky::test {
namespace {

// A sine at half amplitude. The tests never look at the waveform; they need a clip that is not
// empty, and one shared object they can pass to several requests to see whether its conversion is
// reused.
std::shared_ptr<const AudioClip> Tone(int rate, size_t samples, const char* name = "Tone") {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = rate;
    for (size_t i = 0; i < samples; ++i) clip->samples.push_back(0.5f * std::sin(static_cast<float>(i) * 0.1f));
    return clip;
}

// Looping is the default because the tests count playing voices: 2000 samples at 22050 per second
// last less than a tenth of a second, and a voice that ended by itself would upset the count.
PlayRequest Request(VoiceId voice, std::shared_ptr<const AudioClip> clip, float pitch = 1, bool loop = true) {
    PlayRequest r;
    r.voice = voice;
    r.clip = std::move(clip);
    r.pitch = pitch;
    r.loop = loop;
    return r;
}

class SdlMixerAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver has to be chosen before Open, since SDL reads the variable when it starts its
        // audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        device = SdlMixerAudioDevice::Open(error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use device
        // without checking it for null.
        ASSERT_NE(device, nullptr) << error;
    }
    std::string error;
    // Owned by the fixture and destroyed with it after each test. The next SetUp depends on that,
    // as a second device cannot be opened while one is alive.
    std::unique_ptr<SdlMixerAudioDevice> device;
};

TEST_F(SdlMixerAudioDeviceTest, OpensWithEnoughChannelsAndOnlyOnce) {
    EXPECT_GT(device->sampleRate(), 0);
    EXPECT_GE(device->channelCount(), 32);
    std::string second;
    // The refusal comes while the first device is still open: a null pointer, with the reason
    // written to the string.
    EXPECT_EQ(SdlMixerAudioDevice::Open(second), nullptr);
    EXPECT_FALSE(second.empty());
}

TEST_F(SdlMixerAudioDeviceTest, VoicesPlayUntilStoppedAndShareConvertedSounds) {
    auto clip = Tone(22050, 22050);
    device->Play(Request(1, clip));
    device->Play(Request(2, clip));       // same clip, same pitch: one conversion
    device->Play(Request(3, clip, 1.5f));  // another pitch is another conversion
    EXPECT_EQ(device->playingVoiceCount(), 3);
    EXPECT_EQ(device->cachedSoundCount(), 2u);
    device->Stop(2);
    device->Stop(99);  // unknown voices are ignored
    EXPECT_EQ(device->playingVoiceCount(), 2);
    // A voice that has been stopped has no channel to ask, which is reported as -1 and so differs
    // from a silent voice's 0.
    EXPECT_EQ(device->VoiceMixerVolume(2), -1);
}

// The level is volume * gain * 128, the mixer's full volume: 0.5 * 0.5 gives 32, and raising the
// voice to 1.0 gives 64. Both setters have to reach a voice that is already playing, not just the
// next one started.
TEST_F(SdlMixerAudioDeviceTest, ChannelLevelIsVoiceVolumeTimesGroupGain) {
    auto clip = Tone(44100, 4000);
    PlayRequest r = Request(1, clip);
    r.group = AudioGroup::Music;
    r.volume = 0.5f;
    device->SetGroupGain(AudioGroup::Music, 0.5f);
    device->Play(r);
    EXPECT_EQ(device->VoiceMixerVolume(1), 32);  // 0.25 of 128
    device->SetGroupGain(AudioGroup::Effects, 0.0f);  // another group: no change
    EXPECT_EQ(device->VoiceMixerVolume(1), 32);
    device->SetVoiceVolume(1, 1.0f);
    EXPECT_EQ(device->VoiceMixerVolume(1), 64);
    device->SetGroupGain(AudioGroup::Music, 4.0f);  // clamped to full
    EXPECT_EQ(device->VoiceMixerVolume(1), 128);
    // NaN fails every comparison, so a clamp built on comparisons alone could let it through. It
    // has to end as silence.
    device->SetVoiceVolume(1, std::nanf(""));
    EXPECT_EQ(device->VoiceMixerVolume(1), 0);
}

TEST_F(SdlMixerAudioDeviceTest, PausesAndBadRequestsDoNotBreakIt) {
    auto clip = Tone(22050, 2000);
    device->SetPaused(true);
    device->Play(Request(1, clip));
    device->Play(Request(2, clip));
    // Voice 1 is now held by its own pause and by the device's, voice 2 by the device's alone.
    // Each pause is lifted separately, and paused voices keep their place in the count.
    device->SetVoicePaused(1, true);
    device->SetPaused(false);
    device->SetVoicePaused(1, false);
    EXPECT_EQ(device->playingVoiceCount(), 2);
    // Nothing to play: ignored, and no conversion kept for it.
    device->Play(Request(3, nullptr));
    device->Play(Request(4, std::make_shared<AudioClip>()));
    // Unlike the two requests before it, this one does play: the count rises from 2 to 3. The
    // cache stays at one sound, so a NaN pitch ends up sharing the conversion made for pitch 1.
    device->Play(Request(5, clip, std::nanf("")));
    EXPECT_EQ(device->playingVoiceCount(), 3);
    EXPECT_EQ(device->cachedSoundCount(), 1u);
}

TEST_F(SdlMixerAudioDeviceTest, MoreVoicesThanChannelsGrowTheMixer) {
    auto clip = Tone(22050, 2000);
    // Open promises at least 32 channels, so 40 looping voices may need more than there are. None
    // of them may be dropped or replaced to make room.
    for (VoiceId v = 1; v <= 40; ++v) device->Play(Request(v, clip));
    EXPECT_EQ(device->playingVoiceCount(), 40);
    EXPECT_GE(device->channelCount(), 40);
}

// The search goes on one character after each hit, so overlapping matches count too.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A missing card must not stop the game: the run still exits with 0 and warns exactly once, not
// for each sound it would have played. Both streams are searched together, so the test does not
// fix where the warning goes.
TEST(SdlMixerAudioDeviceRun, TheGameRunsWithOrWithoutASoundCard) {
    struct Case {
        const char* driver;
        size_t warnings;
    };
    for (Case c : {Case{"dummy", 0}, Case{"nosuchcard", 1}}) {
        SCOPED_TRACE(c.driver);
        std::string png = ScratchDir() + "/shot.png";
        // Mesa's software driver keeps allocations until exit; the leak checker would blame us.
        std::string env = std::string("SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=") + c.driver;
        RunResult r = RunSkyhop("--frames 5 --screenshot '" + png + "'", env);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Count(r.out + r.err, "Звуковое устройство недоступно"), c.warnings) << r.err;
    }
}

}  // namespace
}  // namespace sky::test
