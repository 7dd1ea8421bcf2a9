#pragma once
#include "platform/core/Component.h"
#include "platform/ui/UIEvent.h"

namespace sky {

class Button;
class Slider;

// The finale's power slider: it swings between 0 and 1 in scaled time until the
// overlay button stops it. The closer to the middle it stops, the stronger the hit:
// power = 1 - |value - 0.5| x 2, and 0.8 or more is a hard hit.
class PostLevelPowerAdjust : public Component {
public:
    static constexpr float kHardHitPower = 0.8f;

    Ref<Slider> targetSlider;
    Ref<Button> overlayButton;  // covers the panel; a tap anywhere on it stops the swing
    float oscillationSpeed = 1;     // slider units per second of scaled time
    float oscillationSpeedUp = 0.3f;  // added after each hard hit
    float maxOscillationSpeed = 3;

    // ---- run-time state
    bool isOscillating = true;
    float direction = 1;  // +1 upwards, -1 downwards
    float actualPower = 0;  // of the current slider position; kept after a stop
    float initialOscillationSpeed = 0;

    static float PowerOf(float sliderValue);

    // Slider back to 0 going up, swinging again.
    void ResetSlider();
    void OnButtonClicked();
    float GetPower() const { return actualPower; }
    void IncreaseOscillationSpeed();
    void ResetOscillationSpeed() { oscillationSpeed = initialOscillationSpeed; }
    float SliderValue() const;

    void Start() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine Oscillate();

    RoutineHandle swing_;
    EventToken clickToken_;
};

}  // namespace sky
