/*
 * Moves the controls of the settings screen and follows each change to where it ends up: the
 * mixer, the player's input sensitivities, the save and the analytics events. The screen is built
 * closed, so tests call Open() before they move a slider or press a button. Sliders moved by the
 * player act at once, while the Update methods used by a load change the position alone. Restart
 * takes a second press to confirm, and the scene then reloads on a later frame.
 */
#include "audio/SettingsManager.h"

#include <gtest/gtest.h>

#include "audio/AudioScene.h"
#include "platform/ui/Button.h"
#include "save/SaveDataWrapper.h"

namespace sky::test {
namespace {

TEST(SettingsManager, StartsClosedAndShowsTheMixerVolumesWhenOpened) {
    AudioScene s;
    EXPECT_FALSE(s.screen->activeSelf());
    ASSERT_EQ(SettingsManager::Instance(), s.settings);
    // The volumes are set while the screen is still closed, so its sliders have to fetch them when
    // it opens.
    s.audio->SetMusicVolume(0.4f);
    s.audio->SetSFXVolume(0.7f);
    s.Open();
    EXPECT_FLOAT_EQ(s.settings->musicVolumeSlider->value(), 0.4f);
    EXPECT_FLOAT_EQ(s.settings->sfxVolumeSlider->value(), 0.7f);
    EXPECT_FLOAT_EQ(s.settings->sensitivitySlider->value(), 0.5f) << "multiplier 1";
}

// Every move has to act by itself: one level set, one save and one event for each SetValue, with
// no apply button in between.
TEST(SettingsManager, EachSliderMoveSetsItsLevelWritesOneSaveAndReports) {
    AudioScene s;
    s.Open();
    // Saves are counted from here, so any written during the start don't matter.
    const int before = s.Saves();
    s.w.audio().Clear();
    s.settings->musicVolumeSlider->SetValue(0);
    EXPECT_EQ(s.Saves(), before + 1);
    float db = 0;
    s.w->GetSystem<AudioSystem>()->mixer().GetFloat("MusicVolume", db);
    EXPECT_EQ(db, -80);
    s.settings->sfxVolumeSlider->SetValue(0.5f);
    EXPECT_EQ(s.Saves(), before + 2);
    s.w->GetSystem<AudioSystem>()->mixer().GetFloat("SFXVolume", db);
    EXPECT_NEAR(db, -6.02f, 0.01f);
    // The recorder was cleared before both moves, so a single clip also shows that the music
    // slider plays no click.
    ASSERT_EQ(s.w.audio().PlayedClips().size(), 1u);
    EXPECT_EQ(s.w.audio().PlayedClips()[0], "ButtonClick") << "the effects slider plays a click at its new level";
    EXPECT_EQ(s.Events("volume_changed").size(), 2u);
    auto saved = s.save->GetCurrentSave();
    ASSERT_TRUE(saved && saved->audioSettings);
    EXPECT_FLOAT_EQ(saved->audioSettings->musicVolume, 0.0001f) << "a muted channel is stored as the floor";
    EXPECT_FLOAT_EQ(saved->audioSettings->sfxVolume, 0.5f);
}

// A slider position on one platform and the sensitivities it must produce. The slider value 2 lies
// past the end and must give the same as 1.
struct SensitivityCase {
    bool mobile;
    float slider;
    float x, y;  // the platform's yaw and pitch sensitivities
};

// The expected values follow base * (0.5 + slider), with bases of 20 and 10 on a PC and 0.16 and
// 0.5 on mobile. A PC slider at 0.25 gives 20 * 0.75 = 15 and 10 * 0.75 = 7.5.
TEST(SettingsManager, TheSensitivitySliderScalesThePlatformsSensitivities) {
    const SensitivityCase cases[] = {
        {false, 0.25f, 15, 7.5f}, {false, 0, 10, 5}, {false, 1, 30, 15}, {false, 2, 30, 15},
        {true, 0.25f, 0.12f, 0.375f}, {true, 1, 0.24f, 0.75f},
    };
    for (const auto& c : cases) {
        AudioScene s(c.mobile);
        s.Open();
        const int before = s.Saves();
        // The zero case makes two moves, 0.001 and then 0, which is why it expects two events and
        // two saves where the others expect one.
        s.settings->sensitivitySlider->SetValue(c.slider == 0 ? 0.001f : c.slider);
        if (c.slider == 0) s.settings->sensitivitySlider->SetValue(0);
        const float x = c.mobile ? s.input->mobileSensitivityX : s.input->pcSensitivityX;
        const float y = c.mobile ? s.input->mobileSensitivityY : s.input->pcSensitivityY;
        EXPECT_NEAR(x, c.x, 1e-5) << c.mobile << " " << c.slider;
        EXPECT_NEAR(y, c.y, 1e-5) << c.mobile << " " << c.slider;
        EXPECT_EQ(s.Events("settings_changed").size(), c.slider == 0 ? 2u : 1u);
        EXPECT_EQ(s.Saves(), before + (c.slider == 0 ? 2 : 1));
    }
}

// The values come from the save itself. If setting them ran the slider actions, each would write a
// save while the rest of the load was still to come.
TEST(SettingsManager, ALoadMovesTheSlidersWithoutRunningTheirActions) {
    AudioScene s;
    s.Open();
    const int before = s.Saves();
    // Empties the recorder, so a click from the effects slider would show up below.
    s.w.audio().Clear();
    s.settings->UpdateVolumeSliders(0.2f, 0.3f);
    s.settings->UpdateSensitivitySlider(0.75f);
    EXPECT_FLOAT_EQ(s.settings->musicVolumeSlider->value(), 0.2f);
    EXPECT_FLOAT_EQ(s.settings->sfxVolumeSlider->value(), 0.3f);
    EXPECT_FLOAT_EQ(s.settings->sensitivitySlider->value(), 0.75f);
    EXPECT_EQ(s.Saves(), before) << "no save halfway through a load";
    EXPECT_TRUE(s.w.audio().Plays().empty());
    EXPECT_TRUE(s.Events("settings_changed").empty());
}

TEST(SettingsManager, ThePlayerCannotMoveWhileTheScreenIsOpen) {
    AudioScene s;
    ASSERT_TRUE(s.input->controlsEnabled);
    s.Open();
    EXPECT_FALSE(s.input->controlsEnabled);
    s.screen->SetActive(false);
    EXPECT_TRUE(s.input->controlsEnabled);
    // Controls switched off by something else stay off after the screen closes.
    s.input->DisablePlayerControls();
    // The controls are already off when the screen opens here. Closing therefore has to restore
    // the state it found and not just switch them on.
    s.Open();
    s.screen->SetActive(false);
    EXPECT_FALSE(s.input->controlsEnabled);
}

TEST(SettingsManager, RestartAsksFirstAndCancelKeepsEverything) {
    AudioScene s;
    s.Open();
    // Makes sure a save file exists, so that finding it after the cancel means something.
    s.save->SaveGame();
    ASSERT_TRUE(s.w.storage().Exists("gamesave.json"));
    s.settings->RestartButton->onClick.Invoke();
    EXPECT_TRUE(s.settings->isConfirmingRestart());
    EXPECT_TRUE(s.Events("game_restart").empty());
    s.settings->cancelRestartButton->onClick.Invoke();
    EXPECT_FALSE(s.settings->isConfirmingRestart());
    // A reload happens on a later frame, so a few frames pass before the check. The count of 1 is
    // the scene's first load.
    s.w.Step(3);
    EXPECT_TRUE(s.w.storage().Exists("gamesave.json"));
    EXPECT_EQ(s.w->sceneLoadCount(), 1);
}

// The event is recorded as soon as the restart is confirmed. The save's removal and the second
// scene load are checked two frames later.
TEST(SettingsManager, AConfirmedRestartReportsAndStartsOver) {
    AudioScene s;
    s.Open();
    s.save->SaveGame();
    s.settings->RestartButton->onClick.Invoke();
    s.settings->confirmRestartButton->onClick.Invoke();
    EXPECT_EQ(s.Events("game_restart").size(), 1u);
    s.w.Step(2);
    EXPECT_FALSE(s.w.storage().Exists("gamesave.json"));
    EXPECT_EQ(s.w->sceneLoadCount(), 2);
}

}  // namespace
}  // namespace sky::test
