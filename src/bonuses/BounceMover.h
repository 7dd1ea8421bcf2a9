#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

// Sways a world object side to side along its right axis on a sine wave.
class BounceMover : public Component {
public:
    float amplitude = 1;   // m
    float moveSpeed = 1;   // radians per second
    float startDelay = 0;  // s

    // ---- run-time state
    Vec3 startPosition{0};  // world
    float elapsedTime = 0;  // s

    void Start() override;
    void Update() override;
    void Inspect(PropertyVisitor& v) override;
};

}  // namespace sky
