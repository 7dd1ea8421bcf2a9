/*
 * Moves the object up and down from the position it had at Start, in an endless routine. Each hop
 * is one move up and one back, with lower peaks from hop to hop until a pause ends the series.
 * OnDisable stops the routine and puts the object back.
 */
#include "bonuses/BonusJumping.h"

#include <algorithm>

#include "platform/core/Inspect.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace sky {

// With the range (0.5, 1.5) and 3 bounces the hops are 1.5, about 1.17 and about 0.83; range.x is
// approached but not reached, as hop stays below bounces. The early return avoids a division by
// zero.
float BonusJumping::HopHeight(const Vec2& range, int hop, int bounces) {
    if (bounces <= 0) return range.y;
    return range.y + (static_cast<float>(hop) / static_cast<float>(bounces)) * (range.x - range.y);
}

void BonusJumping::Start() {
    originalPosition = transform().position();
    started_ = true;
    jumpCoroutine = StartRoutine(HopCycle());
}

Routine BonusJumping::HopCycle() {
    // One move at a time, each lasting its length over jumpSpeed; every move ends
    // exactly where it was going.
    for (;;) {
        // Even steps rise, odd steps fall, and i / 2 is the hop number.
        for (int i = 0; i < numberOfBounces * 2; ++i) {
            const Vec3 from = transform().position();
            const Vec3 to = i % 2 == 0 ? originalPosition + Vec3(0, HopHeight(jumpHeightRange, i / 2, numberOfBounces), 0)
                                       : originalPosition;
            const double duration = jumpSpeed > 0 ? glm::length(to - from) / jumpSpeed : 0.0;
            for (double elapsed = 0; elapsed < duration; elapsed += world().time.deltaTime) {
                const float t = std::clamp(jumpCurve.Evaluate(static_cast<float>(elapsed / duration)), 0.0f, 1.0f);
                transform().SetPosition(from + (to - from) * t);
                co_await NextFrame();
            }
            transform().SetPosition(to);
        }
        co_await WaitSeconds(pauseDuration);
        // A series without hops or pause would spin inside one frame.
        if (numberOfBounces <= 0 && pauseDuration <= 0) co_await NextFrame();
    }
}

void BonusJumping::OnDisable() {
    // Before Start originalPosition is still zero, and restoring it would throw the object to the
    // origin.
    if (!started_) return;
    StopRoutine(jumpCoroutine);
    transform().SetPosition(originalPosition);
}

void BonusJumping::Inspect(PropertyVisitor& v) {
    v("jumpSpeed", jumpSpeed);
    v("numberOfBounces", numberOfBounces);
    v("pauseDuration", pauseDuration);
    v("originalPosition", originalPosition);
}

}  // namespace sky
