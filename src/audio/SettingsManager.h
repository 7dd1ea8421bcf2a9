#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SingleInstance.h"

namespace sky {

class Button;
class Slider;

// The settings panel: music and effects volume, camera sensitivity and a restart that
// starts the game over from nothing (after a confirmation: it deletes all progress).
// Sits on the panel's own object, which it hides on creation. While it is shown the
// player's controls are off, so keys meant for the panel do not walk the character.
class SettingsManager : public Component, public SingleInstance<SettingsManager> {
public:
    static constexpr float MIN_SENSITIVITY_MULTIPLIER = 0.5f;
    static constexpr float MAX_SENSITIVITY_MULTIPLIER = 1.5f;
    static constexpr float DEFAULT_SENSITIVITY_MULTIPLIER = 1.0f;

    Ref<Button> RestartButton;
    Ref<Slider> musicVolumeSlider;
    Ref<Slider> sfxVolumeSlider;
    Ref<Slider> sensitivitySlider;
    // The "are you sure" step of the restart; without it the restart button restarts at once.
    Ref<GameObject> restartConfirmation;
    Ref<Button> confirmRestartButton;
    Ref<Button> cancelRestartButton;

    // The load's entry points. Both only move the sliders: the load has already applied
    // the values, and running the change actions here would write a save halfway
    // through the load.
    void UpdateVolumeSliders(float musicVolume, float sfxVolume);
    void UpdateSensitivitySlider(float value);

    void OnMusicVolumeChanged(float volume);
    void OnSFXVolumeChanged(float volume);
    void OnSensitivityChanged(float sliderValue);
    // Asks for confirmation; OnRestartConfirmed then starts over.
    void OnRestartButtonClick();
    void OnRestartConfirmed();
    void OnRestartCancelled();
    bool isConfirmingRestart() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void ShowConfirmation(bool show);
    void Unbind();
    static void SaveAndReportVolumes(Slider* music, Slider* sfx);

    EventToken restartToken_, confirmToken_, cancelToken_, musicToken_, sfxToken_, sensitivityToken_;
    bool tookControls_ = false;
};

}  // namespace sky
