/*
 * Blinks a light from a coroutine: StartFlashing launches Flash, which loops while isFlashing
 * holds, and StopFlashing clears the flag and stops the routine.
 */
#include "ambience/LightsFlashing.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Light.h"

namespace sky {

void LightsFlashing::Start() {
    if (!targetLight) targetLight = GetComponent<Light>();
    if (startAutomatically) StartFlashing();
}

void LightsFlashing::StartFlashing() {
    // A second start would run two loops against the same light.
    if (isFlashing) return;
    if (!targetLight) {
        Log::Error("LightsFlashing: не найден источник света на " + gameObject().name);
        return;
    }
    isFlashing = true;
    flashingCoroutine = StartRoutine(Flash());
}

void LightsFlashing::StopFlashing() {
    isFlashing = false;
    StopRoutine(flashingCoroutine);
    if (Light* light = targetLight.Get()) light->SetEnabled(true);
}

void LightsFlashing::SetOnTime(float seconds) { onTime = std::max(kShortest, seconds); }
void LightsFlashing::SetOffTime(float seconds) { offTime = std::max(kShortest, seconds); }

Routine LightsFlashing::Flash() {
    while (isFlashing) {
        // The light is looked up again after each wait, as it may be gone by then; the durations
        // are also reread, so changes apply from the next wait.
        if (Light* light = targetLight.Get()) light->SetEnabled(true);
        co_await WaitSeconds(onTime);
        if (Light* light = targetLight.Get()) light->SetEnabled(false);
        co_await WaitSeconds(offTime);
    }
}

}  // namespace sky
