#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

// Bobs a world object up and down on a sine wave about where it was placed (local y).
class BonusVerticalMover : public Component {
public:
    float amplitude = 1;   // m
    float moveSpeed = 1;   // radians per second
    float startDelay = 0;  // s

    // ---- run-time state
    Vec3 startPosition{0};  // local
    float elapsedTime = 0;  // s

    void Start() override;
    void Update() override;
    void Inspect(PropertyVisitor& v) override;
};

}  // namespace sky
