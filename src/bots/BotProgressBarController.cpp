/*
 * Shows one bot's health on a shared bar by listening to that bot's health event. SetActiveBot
 * drops the old subscription, takes a new one, draws the current value at once and shows the bar;
 * later changes arrive through UpdateHealthBar. ClearActiveBot and OnDestroy end the subscription.
 */
#include "bots/BotProgressBarController.h"

#include <algorithm>
#include <string>

#include "bots/BotHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/text/Format.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sky {

void BotProgressBarController::Awake() {
    // An instance that could not register returns before it can hide the bar.
    if (!RegisterInstance()) return;
    if (!progressSlider || !progressUI) Log::Error("BotProgressBarController: Не все UI компоненты назначены!");
    ShowBar(false);
}

void BotProgressBarController::Start() {
    if (BotHealth* preset = botHealth.Get()) SetActiveBot(preset);
}

void BotProgressBarController::OnDestroy() {
    Unsubscribe();
    ReleaseInstance();
}

void BotProgressBarController::ShowBar(bool visible) {
    if (GameObject* bar = progressUI.Get()) bar->SetActive(visible);
}

void BotProgressBarController::Unsubscribe() {
    // The token is valid only for the bot it came from, so that bot is kept in subscribed_, apart
    // from the public botHealth, which other code can reassign.
    if (BotHealth* old = subscribed_.Get()) old->OnHealthChanged.Unsubscribe(healthToken_);
    subscribed_ = nullptr;
    healthToken_ = {};
}

void BotProgressBarController::SetActiveBot(BotHealth* bot) {
    // Done first, so choosing the same bot twice still leaves a single subscription.
    Unsubscribe();
    botHealth = bot;
    if (!bot) {
        ShowBar(false);
        return;
    }
    // The callback holds a Ref, not a bare this, and does nothing if the bar is gone when the
    // event fires.
    Ref<BotProgressBarController> self(this);
    healthToken_ = bot->OnHealthChanged.Subscribe([self](float h) {
        if (BotProgressBarController* c = self.Get()) c->UpdateHealthBar(h);
    });
    subscribed_ = bot;
    UpdateHealthBar(bot->currentHealth);
    ShowBar(true);
}

void BotProgressBarController::ClearActiveBot() {
    Unsubscribe();
    botHealth = nullptr;
    ShowBar(false);
}

bool BotProgressBarController::IsProgressUIActive() const {
    const GameObject* bar = progressUI.Get();
    return bar && bar->activeSelf();
}

void BotProgressBarController::ForceActivateProgressUI() { ShowBar(true); }

void BotProgressBarController::UpdateHealthBar(float currentHealth) {
    const BotHealth* bot = botHealth.Get();
    if (!bot) return;
    // std::clamp needs its lower bound not above the upper one, so a negative maxHealth is raised
    // to 0 first.
    const float max = std::max(0.0f, bot->maxHealth);
    const float shown = std::clamp(currentHealth, 0.0f, max);
    if (Slider* slider = progressSlider.Get()) {
        slider->minValue = 0;
        slider->maxValue = max;
        slider->SetValue(shown);
    }
    if (Text* label = healthPercentText.Get()) {
        // 30 of 120 gives 25 %. A maximum of 0 shows 0 % and avoids the division.
        const double percent = max > 0 ? static_cast<double>(shown) / max * 100.0 : 0.0;
        label->text = std::to_string(text::RoundHalfEvenToInt(percent)) + "%";
    }
}

}  // namespace sky
