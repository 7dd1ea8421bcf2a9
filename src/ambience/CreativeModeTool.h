#pragma once
#include "platform/core/Component.h"

namespace sky {

class Light;

// Developer keys for trying a scene out: light intensity, damage to the boss, the next
// checkpoint, the character, the settings and the interface. It does nothing unless
// isCreativeModeEnabled is set, which only a development build does by default.
class CreativeModeTool : public Component {
public:
#ifdef NDEBUG
    static constexpr bool kDevelopmentBuild = false;
#else
    static constexpr bool kDevelopmentBuild = true;
#endif
    bool isCreativeModeEnabled = kDevelopmentBuild;
    float lightIntensityStep = 0.1f;
    float minLightIntensity = 0;
    float maxLightIntensity = 10;
    float bossDamagePercent = 20;  // % of the boss's maximum health per press

    // ---- found before the first frame
    Ref<Light> directionalLight;
    bool isInterfaceHidden = false;

    void ChangeLightIntensity(float delta);
    void DamageBoss();
    void LoadNextCheckpoint();
    void ApplyCharacter(int index);
    void ToggleSettings();
    void ToggleInterface();

    void Start() override;
    void Update() override;
};

}  // namespace sky
