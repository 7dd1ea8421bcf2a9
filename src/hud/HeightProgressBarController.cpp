/*
 * Drives a slider and a name label from the player's height between a skyscraper's bottom and top.
 * SetActiveSkyscraper stores the building, shows the bar and fills it; Update repeats that refresh
 * until ClearActiveSkyscraper drops the reference and hides the bar. Awake hides the bar first, so
 * it stays out of sight until a building is set.
 */
#include "hud/HeightProgressBarController.h"

#include <algorithm>

#include "core/SkyscraperController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sky {

SkyscraperController* HeightProgressBarController::CurrentSkyscraper() const { return currentSkyscraper_.Get(); }

void HeightProgressBarController::Awake() {
    if (!RegisterInstance()) return;
    if (!progressSlider || !skyscraperNameText || !progressUI)
        Log::Error("HeightProgressBarController: Не все UI компоненты назначены!");
    if (!player) Log::Error("HeightProgressBarController: Не назначен игрок!");
    if (GameObject* bar = progressUI.Get()) bar->SetActive(false);
}

void HeightProgressBarController::SetActiveSkyscraper(SkyscraperController* skyscraper) {
    currentSkyscraper_ = skyscraper;
    if (GameObject* bar = progressUI.Get()) bar->SetActive(true);
    // Filled right away, so the bar does not wait for the next Update with the previous building's
    // name and height.
    Refresh();
}

void HeightProgressBarController::ClearActiveSkyscraper() {
    currentSkyscraper_.Reset();
    if (GameObject* bar = progressUI.Get()) bar->SetActive(false);
}

void HeightProgressBarController::Update() { Refresh(); }

void HeightProgressBarController::Refresh() {
    SkyscraperController* skyscraper = currentSkyscraper_.Get();
    Transform* p = player.Get();
    if (!skyscraper || !p) return;
    const float bottom = skyscraper->BottomHeight();
    // A top below the bottom gives a range of 0; std::clamp below needs its upper bound to be no
    // less than its lower one.
    const float range = std::max(0.0f, skyscraper->TopHeight() - bottom);
    if (Slider* slider = progressSlider.Get()) {
        slider->minValue = 0;
        slider->maxValue = range;
        // With the bottom at 10, the top at 60 and the player at 35, the maximum is 50 and the
        // value 25.
        slider->SetValueWithoutNotify(std::clamp(p->position().y - bottom, 0.0f, range));
    }
    if (Text* name = skyscraperNameText.Get(); name && name->text != skyscraper->SkyscraperName())
        name->text = skyscraper->SkyscraperName();
}

void HeightProgressBarController::Inspect(PropertyVisitor& v) {
    SkyscraperController* s = currentSkyscraper_.Get();
    v("currentSkyscraper", s ? s->SkyscraperName() : std::string());
    v("value", progressSlider ? progressSlider->value() : 0.0f);
    v("maxValue", progressSlider ? progressSlider->maxValue : 0.0f);
}

}  // namespace sky
