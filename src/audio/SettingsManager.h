#pragma once
// Placeholder until the settings screen lands: what the save manager's load calls.
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class SettingsManager : public Component, public SingleInstance<SettingsManager> {
public:
    void Awake() override { RegisterInstance(); }
    void UpdateVolumeSliders(float /*musicVolume*/, float /*sfxVolume*/) {}
    void UpdateSensitivitySlider(float /*value*/) {}
};
}  // namespace sky
