#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

// Spins a world object about its own axes.
class BonusRotator : public Component {
public:
    Vec3 rotationAxis{0, 1, 0};
    float rotationSpeed = 90;  // degrees per second

    void Update() override;
    void Inspect(PropertyVisitor& v) override;
};

}  // namespace sky
