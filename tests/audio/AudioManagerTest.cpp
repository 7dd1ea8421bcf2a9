/*
 * Drives an AudioManager in a headless world and checks two results: the decibel levels it leaves
 * in the mixer, and the plays that the recording device heard, with their clip, group and loop
 * flag. Volumes go in as linear values, are held by the mixer in decibels and come back as linear
 * values. Group gains are read after a step of the world. Tests that count plays clear the
 * recorder first, since the music is already playing once the scene has started.
 */
#include "audio/AudioManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "audio/AudioScene.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

namespace sky::test {
namespace {

const char* const kUiSounds[] = {"ButtonClick", "RewardBonus", "OpenPortalRewardBonus"};
const char* const kCommonSounds[] = {"BonusDestroy", "BotDeath",    "BulletHit",    "EnterPortal",     "GoodHit1",
                                     "GoodHit2",     "GoodHit3",    "GrenadeExplosion", "GrenadeThrow", "HeightBonus",
                                     "JumpBonus",    "OpenPortal",  "PlayerDeath",  "RebirthBonus",    "Victory",
                                     "WinBonus",     "WrongHit"};

// Starts from 123, a level that no test expects, so a lookup that leaves db untouched cannot pass
// for a real reading.
float Db(AudioScene& s, const char* name) {
    float db = 123;
    s.w->GetSystem<AudioSystem>()->mixer().GetFloat(name, db);
    return db;
}

// One volume setting: the linear value passed in, the level expected in the mixer and the value
// the getter must then return. The last differs from the first for 0 and -1, which are raised to
// the floor.
struct VolumeCase {
    float linear;
    float decibels;
    float readBack;
};

// The level is 20 * log10(linear): 0.25 gives -12.0412 dB and 0.0001 gives -80 dB. Zero has no
// logarithm, so it and negative input are held at 0.0001.
TEST(AudioManager, VolumesAreDecibelsInTheMixerAndReadBackAsSet) {
    const VolumeCase cases[] = {
        {1, 0, 1}, {0.5f, -6.0206f, 0.5f}, {0.25f, -12.0412f, 0.25f}, {0.0001f, -80, 0.0001f},
        {0, -80, 0.0001f},  // the floor: a muted channel reads as 1e-4, as the save stores it
        {-1, -80, 0.0001f},
    };
    AudioScene s;
    for (const auto& c : cases) {
        s.audio->SetMusicVolume(c.linear);
        s.audio->SetSFXVolume(c.linear);
        EXPECT_NEAR(Db(s, "MusicVolume"), c.decibels, 1e-3) << c.linear;
        EXPECT_NEAR(Db(s, "SFXVolume"), c.decibels, 1e-3) << c.linear;
        EXPECT_FLOAT_EQ(s.audio->GetMusicVolume(), c.readBack) << c.linear;
        EXPECT_FLOAT_EQ(s.audio->GetSFXVolume(), c.readBack) << c.linear;
    }
    // The same value again and again never drifts (a save and a load each time).
    for (int i = 0; i < 20; ++i) s.audio->SetMusicVolume(s.audio->GetMusicVolume() * 1.0f);
    // Compared exactly, not within a tolerance: the last case left the channel at the floor, and
    // twenty rounds of get and set must not shift it at all.
    EXPECT_EQ(s.audio->GetMusicVolume(), 0.0001f);
    s.audio->SetMusicVolume(0.3f);
    for (int i = 0; i < 20; ++i) s.audio->SetMusicVolume(s.audio->GetMusicVolume());
    // 0.3 is a harder value than the floor, because a trip through decibels and back could round
    // it a little each time.
    EXPECT_EQ(s.audio->GetMusicVolume(), 0.3f);
}

// The getter must notice a level written straight to the mixer: 10^(-20 / 20) = 0.1. Returning the
// last value set through the manager would give 0.5 here.
TEST(AudioManager, ALevelChangedInTheMixerReadsAsItsLinearValue) {
    AudioScene s;
    s.audio->SetMusicVolume(0.5f);
    s.w->GetSystem<AudioSystem>()->mixer().SetFloat("MusicVolume", -20);
    EXPECT_NEAR(s.audio->GetMusicVolume(), 0.1f, 1e-6);
}

TEST(AudioManager, EveryNamedSoundResolvesAndPlaysOnItsOwnSourceAtTheSavedVolume) {
    AudioScene s;
    s.audio->SetSFXVolume(0.5f);
    // The device's group gains are read after this step. The one effects volume drives both the
    // Effects and the Interface group, and leaves Music at 1.
    s.w.Step();
    for (const char* name : kUiSounds) ASSERT_TRUE(s.audio->HasSound(name)) << name;
    for (const char* name : kCommonSounds) ASSERT_TRUE(s.audio->HasSound(name)) << name;
    EXPECT_FLOAT_EQ(s.w.audio().GroupGain(AudioGroup::Effects), 0.5f);
    EXPECT_FLOAT_EQ(s.w.audio().GroupGain(AudioGroup::Interface), 0.5f);
    EXPECT_FLOAT_EQ(s.w.audio().GroupGain(AudioGroup::Music), 1);
    // Drops the music's own play, so that index i in the record matches the i-th name played
    // below.
    s.w.audio().Clear();
    for (const char* name : kUiSounds) s.audio->PlayUISound(name);
    for (const char* name : kCommonSounds) s.audio->PlayCommonSound(name);
    auto plays = s.w.audio().Plays();
    ASSERT_EQ(plays.size(), std::size(kUiSounds) + std::size(kCommonSounds));
    std::set<std::string> clips;
    for (size_t i = 0; i < plays.size(); ++i) {
        // The three interface sounds were played first, so plays 0 to 2 belong to kUiSounds and
        // play 3 is kCommonSounds[0].
        const bool ui = i < std::size(kUiSounds);
        EXPECT_EQ(plays[i].clip, ui ? kUiSounds[i] : kCommonSounds[i - std::size(kUiSounds)]);
        EXPECT_EQ(plays[i].group, ui ? AudioGroup::Interface : AudioGroup::Effects) << plays[i].clip;
        clips.insert(plays[i].clip);
    }
    EXPECT_EQ(clips.size(), plays.size()) << "each name its own clip";
    s.w.Advance(0.5);
    EXPECT_GT(s.w.audio().MixPeak(0, s.w.audio().mixSeconds()), 0.05f) << "they reach the mix";
}

TEST(AudioManager, AnUnknownNamePlaysNothingAndReportsNothing) {
    AudioScene s;
    // The recorder and the log are emptied after the start-up, so whatever they hold below comes
    // from the two unknown names.
    s.w.audio().Clear();
    s.w.log().Clear();
    s.audio->PlayCommonSound("NoSuchSound");
    s.audio->PlayUISound("NoSuchSound");
    EXPECT_TRUE(s.w.audio().Plays().empty());
    EXPECT_FALSE(s.w.log().Contains(LogLevel::Error, ""));
    EXPECT_FALSE(s.w.log().Contains(LogLevel::Warning, ""));
}

TEST(AudioManager, ALaterEntryOfTheSameNameWins) {
    TestWorld w;
    auto& clips = w->GetSystem<AudioSystem>()->clips();
    GameObject* g = w->CreateObject("Audio");
    // The object stays inactive while the lists are filled, so the manager wakes with its entries
    // in place and builds the dictionary from them.
    g->SetActive(false);
    auto* a = g->AddComponent<AudioManager>();
    a->uiSounds = {{"Ding", clips.Find("ButtonClick")}};
    a->commonSounds = {{"Ding", clips.Find("Victory")}, {"Ding", clips.Find("WinBonus")}};
    g->SetActive(true);
    ASSERT_TRUE(a->HasSound("Ding"));
    // Three entries share the name: one interface sound and two common ones. The last common entry
    // is the one left in the dictionary.
    EXPECT_EQ(a->soundDictionary.at("Ding")->name, "WinBonus");
}

TEST(AudioManager, MusicLoopsFromTheStartOnTheMusicGroup) {
    AudioScene s;
    ASSERT_NE(s.audio->musicSource.Get(), nullptr);
    EXPECT_TRUE(s.audio->musicSource->isPlaying());
    auto plays = s.w.audio().Plays();
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays[0].clip, "MusicMain");
    EXPECT_EQ(plays[0].group, AudioGroup::Music);
    EXPECT_TRUE(plays[0].loop);
    s.w.Advance(10);  // longer than the loop
    EXPECT_TRUE(s.audio->musicSource->isPlaying());
    const auto& rec = s.w.audio();
    // isPlaying() reports the source's state, not its sound, so the mix is measured as well: once
    // over most of the run and once in a window around the loop point.
    EXPECT_GT(rec.MixRms(1, 9), 0.02f) << "the music is heard";
    EXPECT_GT(rec.MixRms(8.5, 9.5), 0.02f) << "and goes on past its loop point";
}

TEST(AudioManager, PauseMutesTheMasterAndResumeGivesBackTheLevelEvenAfterTwoPauses) {
    AudioScene s;
    auto& mixer = s.w->GetSystem<AudioSystem>()->mixer();
    // Starts from -6 rather than full level, so a resume that simply went back to 0 dB would be
    // caught.
    mixer.SetFloat("MasterVolume", -6);
    s.audio->PauseAllAudio();
    EXPECT_EQ(Db(s, "MasterVolume"), -80);
    EXPECT_FLOAT_EQ(s.audio->previousMasterVolume, -6);
    // The mixer reads -80 by now. A pause that stored the current level again would lose the -6,
    // and resuming would leave the game silent.
    s.audio->PauseAllAudio();  // a second advertisement before the first one's end
    EXPECT_FLOAT_EQ(s.audio->previousMasterVolume, -6) << "the muted level is not remembered";
    s.w.Step();
    EXPECT_EQ(s.w.audio().GroupGain(AudioGroup::Music), 0);
    s.audio->ResumeAllAudio();
    EXPECT_EQ(Db(s, "MasterVolume"), -6);
    // The second resume finds nothing paused and must leave the level as it is.
    s.audio->ResumeAllAudio();  // a failure action that runs twice
    EXPECT_EQ(Db(s, "MasterVolume"), -6);
    EXPECT_FALSE(s.audio->isAudioPaused);
}

}  // namespace
}  // namespace sky::test
