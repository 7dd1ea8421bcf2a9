/*
 * Moves a slider to and fro with a per-frame routine and derives the hit power from its position.
 * Start and ResetSlider both launch the routine and keep its handle in swing_, so that an earlier
 * one can be stopped first. A click clears isOscillating, the flag the routine tests at each step,
 * and fixes the power; ResetSlider then has to be called for another swing.
 */
#include "finale/PostLevelPowerAdjust.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace sky {

// The middle, 0.5, gives 1; 0.4 and 0.6 both give 0.8; either end gives 0.
float PostLevelPowerAdjust::PowerOf(float sliderValue) { return 1 - std::fabs(sliderValue - 0.5f) * 2; }

void PostLevelPowerAdjust::Start() {
    if (!targetSlider) {
        Log::Error("Не указан слайдер!");
        return;
    }
    if (!overlayButton) {
        Log::Error("Не указана кнопка!");
        return;
    }
    targetSlider->interactable = false;
    Ref<PostLevelPowerAdjust> self(this);
    clickToken_ = overlayButton->onClick.AddListener([self] {
        if (PostLevelPowerAdjust* p = self.Get()) p->OnButtonClicked();
    });
    StopRoutine(swing_);  // the finale's set-up may have armed it already
    swing_ = StartRoutine(Oscillate());
    initialOscillationSpeed = oscillationSpeed;
}

void PostLevelPowerAdjust::OnDestroy() {
    if (Button* b = overlayButton.Get()) b->onClick.RemoveListener(clickToken_);
}

void PostLevelPowerAdjust::ResetSlider() {
    // Two routines running at once would each move the slider and double its speed.
    StopRoutine(swing_);
    if (Slider* s = targetSlider.Get()) s->SetValue(0);
    direction = 1;
    isOscillating = true;
    // The swing needs the slider; without one (logged at start) the panel only stands still.
    if (targetSlider) swing_ = StartRoutine(Oscillate());
}

void PostLevelPowerAdjust::OnButtonClicked() {
    if (!isOscillating) return;
    isOscillating = false;
    // Taken from the slider as it stands; the routine finds the flag cleared when it resumes and
    // ends without another move.
    actualPower = PowerOf(SliderValue());
}

void PostLevelPowerAdjust::IncreaseOscillationSpeed() {
    // From 1 in steps of 0.3 the speed reaches 2.8 after six calls, and the seventh is held at 3.
    oscillationSpeed = std::fmin(oscillationSpeed + oscillationSpeedUp, maxOscillationSpeed);
}

float PostLevelPowerAdjust::SliderValue() const {
    const Slider* s = targetSlider.Get();
    return s ? s->value() : 0;
}

Routine PostLevelPowerAdjust::Oscillate() {
    isOscillating = true;
    while (isOscillating) {
        Slider* s = targetSlider.Get();
        if (!s) co_return;
        float v = s->value() + direction * oscillationSpeed * world().time.dt();
        // An overshoot is dropped, not reflected: 1.03 becomes 1 and the next frame goes down from
        // there.
        if (v >= 1) {
            v = 1;
            direction = -1;
        } else if (v <= 0) {
            v = 0;
            direction = 1;
        }
        s->SetValue(v);
        actualPower = PowerOf(v);
        co_await NextFrame();
    }
}

void PostLevelPowerAdjust::Inspect(PropertyVisitor& v) {
    v("oscillationSpeed", oscillationSpeed);
    v("isOscillating", isOscillating);
    v("actualPower", actualPower);
    v("value", SliderValue());
}

}  // namespace sky
