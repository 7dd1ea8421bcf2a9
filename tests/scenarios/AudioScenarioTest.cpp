/*
 * Plays the city with a recording audio device and checks what a player would hear: which clips
 * start, how loud the mix is, and whether volumes last. A test marks the current length of the
 * device's call list, acts, and then asks which clips were started after the mark. Loudness is
 * read from the mix, which exists only if mixing was switched on before the city loaded, so a
 * relaunch has to pass Listening again. The last test covers the restart from the settings screen
 * and needs no mix.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SettingsManager.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Slider.h"
#include "player/PlayerController.h"
#include "progression/WinController.h"
#include "player/PlayerInputManager.h"
#include "save/GameSaveManager.h"
#include "scenarios/CityScenario.h"

namespace sky::test {
namespace {

CityScenario::Options Listening() {
    CityScenario::Options o;
    // Runs before the scene loads, so that music started by the load is already part of the mix.
    o.beforeLoad = [](TestWorld& tw) { tw.audio().StartMixing(); };
    return o;
}

// The clips started since `from` (an index into the device's calls).
std::vector<std::string> PlayedSince(CityScenario& city, size_t from) {
    std::vector<std::string> out;
    // The list also holds calls that are not plays, so an index into it is not a count of clips. A
    // mark at the very end yields an empty result.
    const auto& calls = city.tw().audio().calls;
    for (size_t i = from; i < calls.size(); ++i)
        if (calls[i].kind == RecordingAudioDevice::Kind::Play) out.push_back(calls[i].clip);
    return out;
}
// Matches the full name. Footstep clips are therefore counted by prefix instead.
bool Has(const std::vector<std::string>& clips, const std::string& name) {
    return std::find(clips.begin(), clips.end(), name) != clips.end();
}
size_t Mark(CityScenario& city) { return city.tw().audio().calls.size(); }

TEST(AudioScenario, WalkingJumpingAndTheSettingsEachSoundOverTheMusic) {
    CityScenario city(Listening());
    auto& rec = city.tw().audio();
    ASSERT_TRUE(city.CanPlay());
    Animator* animator = city.player()->GetComponentInChildren<Animator>();
    ASSERT_NE(animator, nullptr);

    // Music from the start.
    city.Advance(2);
    EXPECT_TRUE(Has(PlayedSince(city, 0), "MusicMain"));
    // The window runs from 0.2 s to 2 s, leaving out the very beginning, where the music may not
    // sound yet.
    EXPECT_GT(rec.MixRms(0.2, 2), 0.01f) << "the music is heard";

    size_t mark = Mark(city);
    // The key is held by hand, because Hold would release it before the walking animation could be
    // read. The walk lasts 0.6 + 1.4 = 2 seconds.
    city.KeyDown("w");
    city.Advance(0.6);
    EXPECT_EQ(animator->currentStateName(), "Locomotion") << "the character walks";
    city.Advance(1.4);
    city.KeyUp("w");
    auto walk = PlayedSince(city, mark);
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
    const int steps = static_cast<int>(std::count_if(walk.begin(), walk.end(), [](const std::string& c) {
        return c.rfind("Footstep", 0) == 0;
    }));
    EXPECT_GE(steps, 3) << "footsteps on the walk";
    city.Advance(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    mark = Mark(city);
    city.Press("space");
    city.Step(6);
    EXPECT_TRUE(Has(PlayedSince(city, mark), "Jump"));
    EXPECT_EQ(animator->currentStateName(), "Jump");
    // Being grounded could still hold just after take-off. Asking for a downward velocity as well
    // makes this the landing.
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.player()->IsGrounded() && city.player()->VelocityY() < 0; }, 4));
    city.Step(2);
    EXPECT_TRUE(Has(PlayedSince(city, mark), "Landing"));

    mark = Mark(city);
    ASSERT_TRUE(city.Click("SettingsButton"));
    city.Step(2);
    EXPECT_TRUE(city.IsShown("Settings/Panel"));
    EXPECT_TRUE(Has(PlayedSince(city, mark), "ButtonClick")) << "a button click";
    // Keys meant for the screen do not walk the character behind it.
    const Vec3 before = city.playerPosition();
    city.Hold("w", 0.5);
    EXPECT_LT(glm::length(city.playerPosition() - before), 0.05f);

    const double end = rec.mixSeconds();
    EXPECT_GT(rec.MixRms(0, end), 0.02f) << "the whole recording is not silent";
    std::set<std::string> kinds;
    // Folds the footstep variants into one entry, so the check below does not depend on which of
    // them were played.
    for (const auto& c : PlayedSince(city, 0)) kinds.insert(c.rfind("Footstep", 0) == 0 ? "Footstep" : c);
    for (const char* k : {"MusicMain", "Footstep", "Jump", "Landing", "ButtonClick"})
        EXPECT_TRUE(kinds.count(k)) << k;

    ASSERT_TRUE(city.Click("Settings/Panel/CloseButton"));
    city.Step(2);
    EXPECT_TRUE(city.CanPlay());
}

TEST(AudioScenario, ARooftopWinSoundsAndSoDoesTheOfferButton) {
    CityScenario city(Listening());
    GameObject* zone = nullptr;
    // The first zone found will do. With none, the pointer stays null and the assertion after the
    // loop stops the test.
    for (WinController* w : city.world().FindObjectsOfType<WinController>()) {
        zone = &w->gameObject();
        break;
    }
    ASSERT_NE(zone, nullptr);
    size_t mark = Mark(city);
    city.Teleport(zone->transform().position() + Vec3(0, 1, 0));
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("KeepHeightOffer"); }, 6));
    EXPECT_TRUE(Has(PlayedSince(city, mark), "WinBonus"));
    // Marked again so that the click must come from the offer's button and not from something
    // earlier.
    mark = Mark(city);
    ASSERT_TRUE(city.Click("NoButton"));
    city.Step(2);
    EXPECT_TRUE(Has(PlayedSince(city, mark), "ButtonClick"));
    // Measures only the last second, so the music has to be sounding still after the win and the
    // closed offer.
    const double end = city.tw().audio().mixSeconds();
    EXPECT_GT(city.tw().audio().MixRms(end - 1, end), 0.01f);
}

TEST(AudioScenario, VolumesSetOnTheSettingsScreenSurviveARelaunch) {
    CityScenario city(Listening());
    ASSERT_TRUE(city.Click("SettingsButton"));
    city.Step(2);
    // A click at the middle of a track puts its slider at one half.
    ASSERT_TRUE(city.Click("Settings/Panel/MusicSlider/Track"));
    city.Step();
    ASSERT_TRUE(city.Click("Settings/Panel/SfxSlider/Track"));
    city.Step();
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    // The click lands on a whole screen position, so the slider is only near one half.
    EXPECT_NEAR(audio->GetMusicVolume(), 0.5f, 0.02f);
    EXPECT_NEAR(audio->GetSFXVolume(), 0.5f, 0.02f);
    // The exact values are kept because they may differ slightly from 0.5, and after the relaunch
    // they are compared as equal, not as near.
    const float music = audio->GetMusicVolume(), sfx = audio->GetSFXVolume();
    EXPECT_NEAR(city.tw().audio().GroupGain(AudioGroup::Music), music, 1e-4) << "the music plays at the new level";

    // The managers are asked for again through Instance() after this, as the pointer taken above
    // belongs to the earlier run.
    city.Relaunch(Listening());
    // Nothing in the test saves explicitly; moving the sliders must have written the file.
    ASSERT_TRUE(city.world().GetSystem<Storage>()->Exists("gamesave.json"));
    // What a full-save load point does with the file the settings wrote.
    ASSERT_NE(GameSaveManager::Instance(), nullptr);
    GameSaveManager::Instance()->LoadGame();
    city.Step();
    EXPECT_FLOAT_EQ(AudioManager::Instance()->GetMusicVolume(), music);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->GetSFXVolume(), sfx);
    EXPECT_NEAR(city.tw().audio().GroupGain(AudioGroup::Music), music, 1e-4);
    // The sliders must show the restored volumes too, or the screen would disagree with what is
    // heard.
    ASSERT_TRUE(city.Click("SettingsButton"));
    city.Step(2);
    EXPECT_FLOAT_EQ(SettingsManager::Instance()->musicVolumeSlider->value(), music);
    EXPECT_FLOAT_EQ(SettingsManager::Instance()->sfxVolumeSlider->value(), sfx);
}

TEST(AudioScenario, RestartAsksAndThenReturnsToAFirstStart) {
    CityScenario city;
    const Vec3 start = city.playerPosition();
    city.Hold("w", 1.0);
    ASSERT_TRUE(city.Click("SettingsButton"));
    city.Step(2);
    ASSERT_TRUE(city.Click("Settings/Panel/SfxSlider/Track"));  // writes a save
    city.Step();
    // Used on both sides of the restart, which reloads the scene but keeps this storage.
    Storage& storage = *city.world().GetSystem<Storage>();
    ASSERT_TRUE(storage.Exists("gamesave.json"));
    GameManager* before = city.game();
    // The reference turns false when the object is destroyed. Comparing raw pointers would not
    // prove that, since a new object may take the old address.
    const Ref<GameManager> beforeRef(before);
    // A value no first start has, so a return to 0 shows that the state was really reset.
    before->Wins = 25;

    ASSERT_TRUE(city.Click("Settings/Panel/RestartButton"));
    city.Step();
    EXPECT_TRUE(city.IsShown("RestartConfirmation")) << "one tap does not wipe the progress";
    EXPECT_TRUE(storage.Exists("gamesave.json"));
    ASSERT_TRUE(city.Click("CancelRestartButton"));
    city.Step();
    EXPECT_FALSE(city.IsShown("RestartConfirmation"));
    // Cancelling must leave the same game state object in place, not an equal new one.
    EXPECT_EQ(city.game(), before);

    ASSERT_TRUE(city.Click("Settings/Panel/RestartButton"));
    city.Step();
    ASSERT_TRUE(city.Click("ConfirmRestartButton"));
    // Leaves several frames for the files to be deleted and the scene to be built again.
    city.Step(12);
    EXPECT_FALSE(storage.Exists("gamesave.json"));
    EXPECT_FALSE(storage.Exists("simplecheckpoint.json"));
    ASSERT_NE(city.game(), nullptr);
    EXPECT_FALSE(beforeRef) << "a new game state";
    EXPECT_EQ(city.game()->Wins, 0);
    EXPECT_EQ(city.game()->MaxJumpCount, 3);
    EXPECT_FALSE(city.IsShown("Settings/Panel"));
    EXPECT_LT(glm::length(city.playerPosition() - start), 1.0f) << "back at the start";
    // The click on the track had moved this to about one half, so 1 means the default is back.
    EXPECT_EQ(AudioManager::Instance()->GetSFXVolume(), 1);
    // The reload must not leave a second audio manager beside the first.
    EXPECT_EQ(city.world().FindObjectsOfType<AudioManager>().size(), 1u);
    // A first start again: the character selection asks before anything else.
    EXPECT_TRUE(city.IsShown("ApplyModel1Button"));
    EXPECT_FALSE(city.CanPlay());
    EXPECT_TRUE(city.PassStartScreens());
    EXPECT_TRUE(city.CanPlay());

    // The 25 wins must not come back from storage on the next launch either.
    city.Relaunch();
    EXPECT_EQ(city.game()->Wins, 0);
    EXPECT_TRUE(city.CanPlay());
}

}  // namespace
}  // namespace sky::test
