/*
 * Links the settings sliders and buttons to the audio, input, save, analytics and restart
 * managers. A change by the player runs a handler that applies the value first, then saves the
 * game and reports it; values coming from the game's side enter the sliders without notification,
 * so they trigger no save. Start binds the listeners and OnDestroy removes them, while OnEnable
 * and OnDisable follow each opening and closing of the panel. Managers are looked up at the moment
 * of use and may be absent.
 */
#include "audio/SettingsManager.h"

#include <algorithm>
#include <string>

#include "audio/AudioManager.h"
#include "core/GameRestartManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "player/PlayerInputManager.h"
#include "save/GameSaveManager.h"

namespace sky {

void SettingsManager::Awake() {
    if (!RegisterInstance()) return;
    gameObject().SetActive(false);  // the panel starts closed
}

void SettingsManager::Start() {
    // The listeners hold a Ref instead of a bare this and ask it for the component on each call,
    // so a call that comes after the component is gone does nothing.
    Ref<SettingsManager> self(this);
    if (Button* b = RestartButton.Get())
        restartToken_ = b->onClick.AddListener([self] {
            if (SettingsManager* s = self.Get()) s->OnRestartButtonClick();
        });
    if (Button* b = confirmRestartButton.Get())
        confirmToken_ = b->onClick.AddListener([self] {
            if (SettingsManager* s = self.Get()) s->OnRestartConfirmed();
        });
    if (Button* b = cancelRestartButton.Get())
        cancelToken_ = b->onClick.AddListener([self] {
            if (SettingsManager* s = self.Get()) s->OnRestartCancelled();
        });
    AudioManager* audio = AudioManager::Instance();
    if (Slider* s = musicVolumeSlider.Get()) {
        // The slider takes the current level before its listener is added, and without
        // notification, so the starting position causes neither a save nor an analytics event.
        if (audio) s->SetValueWithoutNotify(audio->GetMusicVolume());
        musicToken_ = s->onValueChanged.AddListener([self](float v) {
            if (SettingsManager* m = self.Get()) m->OnMusicVolumeChanged(v);
        });
    }
    if (Slider* s = sfxVolumeSlider.Get()) {
        if (audio) s->SetValueWithoutNotify(audio->GetSFXVolume());
        sfxToken_ = s->onValueChanged.AddListener([self](float v) {
            if (SettingsManager* m = self.Get()) m->OnSFXVolumeChanged(v);
        });
    }
    if (Slider* s = sensitivitySlider.Get()) {
        // The handler adds 0.5 to the slider value, so 0..1 here covers the multipliers 0.5..1.5.
        // The position itself is set in OnEnable.
        s->minValue = 0;
        s->maxValue = 1;
        sensitivityToken_ = s->onValueChanged.AddListener([self](float v) {
            if (SettingsManager* m = self.Get()) m->OnSensitivityChanged(v);
        });
    }
    ShowConfirmation(false);
}

void SettingsManager::OnEnable() {
    // Taken only when they were on, so closing the panel gives back no more than it took.
    PlayerInputManager* input = PlayerInputManager::Instance();
    tookControls_ = input && input->controlsEnabled;
    if (tookControls_) input->DisablePlayerControls();
    // Inverse of OnSensitivityChanged: the slider stands 0.5 below the multiplier, so 1.25 is
    // shown at 0.75 and the neutral 1.0 in the middle, at 0.5.
    if (Slider* s = sensitivitySlider.Get(); s && input) s->SetValueWithoutNotify(input->SensitivityMultiplier() - 0.5f);
}

void SettingsManager::OnDisable() {
    // Closing the panel drops a pending question too, so the next opening starts without it.
    ShowConfirmation(false);
    if (!tookControls_) return;
    tookControls_ = false;
    if (PlayerInputManager* input = PlayerInputManager::Instance()) input->EnablePlayerControls();
}

void SettingsManager::OnDestroy() {
    Unbind();
    ReleaseInstance();
}

void SettingsManager::Unbind() {
    if (Button* b = RestartButton.Get()) b->onClick.RemoveListener(restartToken_);
    if (Button* b = confirmRestartButton.Get()) b->onClick.RemoveListener(confirmToken_);
    if (Button* b = cancelRestartButton.Get()) b->onClick.RemoveListener(cancelToken_);
    if (Slider* s = musicVolumeSlider.Get()) s->onValueChanged.RemoveListener(musicToken_);
    if (Slider* s = sfxVolumeSlider.Get()) s->onValueChanged.RemoveListener(sfxToken_);
    if (Slider* s = sensitivitySlider.Get()) s->onValueChanged.RemoveListener(sensitivityToken_);
}

void SettingsManager::UpdateVolumeSliders(float musicVolume, float sfxVolume) {
    if (Slider* s = musicVolumeSlider.Get()) s->SetValueWithoutNotify(musicVolume);
    if (Slider* s = sfxVolumeSlider.Get()) s->SetValueWithoutNotify(sfxVolume);
}

// The value goes in as it is, with no 0.5 taken off, so callers pass a slider position in 0..1 and
// not a multiplier.
void SettingsManager::UpdateSensitivitySlider(float value) {
    if (Slider* s = sensitivitySlider.Get()) s->SetValueWithoutNotify(value);
}

// Called after the new level has been handed to the audio manager, so the save follows the change.
// Both volumes are reported whichever slider moved; a missing slider counts as 0.
void SettingsManager::SaveAndReportVolumes(Slider* music, Slider* sfx) {
    if (GameSaveManager* save = GameSaveManager::Instance()) save->SaveGame();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->LogVolumeChanged(music ? music->value() : 0.0f, sfx ? sfx->value() : 0.0f);
}

void SettingsManager::OnMusicVolumeChanged(float volume) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicVolume(volume);
    SaveAndReportVolumes(musicVolumeSlider.Get(), sfxVolumeSlider.Get());
}

void SettingsManager::OnSFXVolumeChanged(float volume) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->SetSFXVolume(volume);
        audio->PlayUISound("ButtonClick");  // heard at the new level
    }
    SaveAndReportVolumes(musicVolumeSlider.Get(), sfxVolumeSlider.Get());
}

void SettingsManager::OnSensitivityChanged(float sliderValue) {
    PlayerInputManager* input = PlayerInputManager::Instance();
    if (!input) return;
    // A slider at 0.75 gives 1.25, and both axes become 1.25 times the platform's default. Scaling
    // the defaults, not the current fields, keeps repeated moves from compounding.
    const float m = std::clamp(sliderValue, 0.0f, 1.0f) + 0.5f;
    if (input->IsMobilePlatform()) {
        input->mobileSensitivityX = PlayerInputManager::DEFAULT_MOBILE_SENSITIVITY_X * m;
        input->mobileSensitivityY = PlayerInputManager::DEFAULT_MOBILE_SENSITIVITY_Y * m;
    } else {
        input->pcSensitivityX = PlayerInputManager::DEFAULT_PC_SENSITIVITY_X * m;
        input->pcSensitivityY = PlayerInputManager::DEFAULT_PC_SENSITIVITY_Y * m;
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUISound("ButtonClick");
    if (GameSaveManager* save = GameSaveManager::Instance()) save->SaveGame();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->LogSettingsChanged("sensitivity", m);
}

// Read from the question object itself, so there is no separate flag to keep in step; without that
// object the answer is false.
bool SettingsManager::isConfirmingRestart() const {
    GameObject* c = restartConfirmation.Get();
    return c && c->activeSelf();
}

void SettingsManager::ShowConfirmation(bool show) {
    if (GameObject* c = restartConfirmation.Get()) c->SetActive(show);
}

void SettingsManager::OnRestartButtonClick() {
    if (restartConfirmation) {
        ShowConfirmation(true);
        return;
    }
    OnRestartConfirmed();
}

void SettingsManager::OnRestartCancelled() { ShowConfirmation(false); }

void SettingsManager::OnRestartConfirmed() {
    ShowConfirmation(false);
    // The event is logged before RestartGame starts the game over. The canvas is closed even when
    // no restart manager is found; then the error line is all that follows.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->LogGameRestart();
    if (GameObject* canvas = world().Find("SettingsCanvas")) canvas->SetActive(false);
    if (GameRestartManager* restart = GameRestartManager::Instance()) restart->RestartGame();
    else Log::Error("SettingsManager: GameRestartManager не найден!");
}

void SettingsManager::Inspect(PropertyVisitor& v) {
    v("isConfirmingRestart", isConfirmingRestart());
    v("tookControls", tookControls_);
}

}  // namespace sky
