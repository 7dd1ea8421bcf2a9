#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

class RectTransform;

// A hand tracing a figure eight lying on its side around initialOffset.
class TutorialHand8Move : public Component {
public:
    float amplitudeX = 100;  // canvas units
    float amplitudeY = 50;   // canvas units
    float speed = 1;         // radians per second
    Vec2 initialOffset{0};   // canvas units

    // ---- run-time state
    Ref<RectTransform> rectTransform;  // its own, taken before the first frame
    float elapsedTime = 0;             // radians

    void Start() override;
    void Update() override;
};

}  // namespace sky
