#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

// One shard of a shattered obstacle: thrown out from the break, falling and spinning
// until its effect is removed. It takes the start colour of the particle system it
// belongs to, so the shards come in the obstacle's colour.
class ShatterPiece : public Component {
public:
    Vec3 velocity{0};       // world units per second
    Vec3 spin{0};           // degrees per second about each axis
    float gravity = -9.81f;  // world units per second squared

    void Start() override;
    void Update() override;
};

}  // namespace sky
