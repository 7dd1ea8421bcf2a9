#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "tutorial/TextPulse.h"

namespace sky {

class Text;

// Makes one label pulse in colour and size for as long as it lives.
class TutorialTextPulse : public Component {
public:
    Ref<Text> instructionText;
    Color originalColor = Color::White();
    Color targetColor = tutorialpulse::kYellow;
    float colorAnimationSpeed = 1;  // s per colour half-cycle
    float scaleAnimationSpeed = 1;  // s per scale half-cycle
    float scaleMultiplier = 1.1f;

    void Start() override;
    void OnDestroy() override;
};

}  // namespace sky
