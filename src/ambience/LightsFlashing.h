#pragma once
#include "platform/core/Component.h"

namespace sky {

class Light;

// A light that blinks: on for onTime, off for offTime, over and over.
class LightsFlashing : public Component {
public:
    Ref<Light> targetLight;  // else the light on the same object
    float onTime = 0.5f;     // s
    float offTime = 0.5f;    // s
    bool startAutomatically = true;

    // ---- run-time state
    bool isFlashing = false;
    RoutineHandle flashingCoroutine;

    static constexpr float kShortest = 0.1f;  // s

    void StartFlashing();
    // Leaves the light on.
    void StopFlashing();
    void SetOnTime(float seconds);
    void SetOffTime(float seconds);

    void Start() override;

private:
    Routine Flash();
};

}  // namespace sky
