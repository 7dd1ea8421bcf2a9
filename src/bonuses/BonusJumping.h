#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/AnimationCurve.h"

namespace sky {

// Makes a world object hop in place: a series of hops, each lower than the one
// before, then a pause, over and over.
class BonusJumping : public Component {
public:
    Vec2 jumpHeightRange{0.5f, 1.5f};  // m: x the lowest hop, y the highest (the first)
    float jumpSpeed = 2;               // m/s along each move up or down
    int numberOfBounces = 3;
    float pauseDuration = 1;           // s of game time between two series
    AnimationCurve jumpCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);

    // ---- run-time state
    Vec3 originalPosition{0};
    RoutineHandle jumpCoroutine;

    // Height of hop i of a series: from the highest down towards the lowest.
    static float HopHeight(const Vec2& range, int hop, int bounces);

    void Start() override;
    void OnDisable() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine HopCycle();

    bool started_ = false;
};

}  // namespace sky
