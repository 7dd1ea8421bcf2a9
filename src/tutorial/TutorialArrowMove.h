#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

class RectTransform;

// A swipe hint: two arrows and a hand slide right and back, pause, slide left and
// back, pause, forever (3 s a cycle with the defaults), each move in-out-sine.
class TutorialArrowMove : public Component {
public:
    Ref<RectTransform> arrowRight;
    Ref<RectTransform> arrowLeft;
    Ref<RectTransform> hand;
    float moveDistance = 100;  // canvas units
    float moveDuration = 0.5f;  // s
    float pauseDuration = 0.5f;  // s

    // ---- run-time state
    Vec2 rightStart{0}, leftStart{0}, handStart{0};

    void Start() override;
    void OnDestroy() override;
};

}  // namespace sky
