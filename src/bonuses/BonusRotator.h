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

private:
    // A frame's turn, kept while the axis, speed and frame time stay (at a steady frame
    // rate, every frame), so it is not rebuilt from angles each time.
    bool hasStep_ = false;
    Vec3 stepDegrees_{0};
    Quat step_{1, 0, 0, 0};
};

}  // namespace sky
