/*
 * Moves a UI rect along a figure eight by running its vertical sine at twice the rate of the
 * horizontal one.
 */
#include "tutorial/TutorialHand8Move.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void TutorialHand8Move::Start() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) {
        Log::Error("TutorialHand8Move: RectTransform не найден на " + gameObject().name);
        return;
    }
    rectTransform = Ref<RectTransform>(rect);
    rect->anchoredPosition += initialOffset;
}

void TutorialHand8Move::Update() {
    RectTransform* rect = rectTransform.Get();
    if (!rect) return;
    // This is an angle, so at speed 1 one figure takes about 6.28 s; at a quarter of it x is
    // amplitudeX and y is 0.
    elapsedTime += world().time.dt() * speed;
    rect->anchoredPosition =
        initialOffset + Vec2(std::sin(elapsedTime) * amplitudeX, std::sin(2 * elapsedTime) * amplitudeY);
}

}  // namespace sky
