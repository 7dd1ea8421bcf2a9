/*
 * Reads the wins and the portal's price every frame and shows them on the bar, slider, label and
 * trophy. Awake checks the required references once, and Update stays idle unless they were all
 * present. A missing portal is logged but does not block ready_, so the display starts working
 * when one is assigned later.
 */
#include "progression/PortalProgressBarController.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progression/PortalController.h"

namespace sky {

void PortalProgressBarController::Awake() {
    if (!progressSlider) {
        Log::Error("PortalProgressBarController: Не назначен Slider!");
        return;
    }
    if (!percentageText || !progressText) {
        Log::Error("PortalProgressBarController: Не назначен текстовый компонент!");
        return;
    }
    if (!progressBar) {
        Log::Error("PortalProgressBarController: Не назначено изображение прогресса!");
        return;
    }
    ready_ = true;
    progressSlider->minValue = 0;
    Refresh();
    if (!portalController) Log::Error("PortalProgressBarController: PortalController не назначен!");
}

void PortalProgressBarController::Update() {
    if (ready_) Refresh();
}

void PortalProgressBarController::Refresh() {
    GameManager* gm = GameManager::Instance();
    PortalController* portal = portalController.Get();
    if (!gm || !portal) return;
    const int wins = gm->Wins;
    const int price = portal->Price();
    // The sign's status line counts the wins still needed; the portal itself writes it
    // only when it opens or closes, so it would read "3 wins need" beside "1/3".
    if (wins != statusWins_) {
        // The field starts at the lowest int, so the first refresh with a portal always counts as
        // a change.
        statusWins_ = wins;
        if (portal->state() == PortalController::State::Closed) portal->UpdatePortalStatusText();
    }
    // A free portal reads as reached, instead of dividing by zero.
    float fraction = price > 0 ? std::clamp(static_cast<float>(wins) / static_cast<float>(price), 0.0f, 1.0f) : 1.0f;
    if (Image* bar = progressBar.Get()) bar->fillAmount = fraction;
    Slider* slider = progressSlider.Get();
    if (!progressText || !slider) return;
    // A maximum of at least 1 keeps the trophy division below defined; a free portal shows 1 of 1.
    slider->maxValue = static_cast<float>(std::max(price, 1));
    slider->SetValueWithoutNotify(price > 0 ? static_cast<float>(std::min(wins, price)) : 1.0f);
    // The label is not capped like the bar and slider: 5 wins at a price of 3 read "5/3" while the
    // bar stays full.
    if (Text* label = percentageText.Get()) label->text = std::to_string(wins) + "/" + std::to_string(price);
    if (RectTransform* trophy = trophyRectTransform.Get()) {
        float width = 0;
        if (auto* rect = slider->gameObject().GetComponent<RectTransform>()) width = rect->rect().width;
        // The trophy sits at the same share of the slider's width as its value: 2 of 8 on a width
        // of 400 gives x = 100.
        trophy->anchoredPosition.x = slider->value() / slider->maxValue * width;
    }
}

}  // namespace sky
