#include "bonuses/BonusJumping.h"

#include <algorithm>
#include <utility>

#include "platform/core/Inspect.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace sky {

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
    for (;;) {
        for (int i = 0; i < numberOfBounces; ++i) {
            const Vec3 top = originalPosition + Vec3(0, HopHeight(jumpHeightRange, i, numberOfBounces), 0);
            // Built before the co_await: temporaries inside one are not safe with our compiler.
            Routine up = MoveBetween(transform().position(), top);
            co_await std::move(up);
            Routine down = MoveBetween(transform().position(), originalPosition);
            co_await std::move(down);
        }
        co_await WaitSeconds(pauseDuration);
        // A series without hops or pause would spin inside one frame.
        if (numberOfBounces <= 0 && pauseDuration <= 0) co_await NextFrame();
    }
}

Routine BonusJumping::MoveBetween(Vec3 from, Vec3 to) {
    const float length = glm::length(to - from);
    const double duration = jumpSpeed > 0 ? length / jumpSpeed : 0.0;
    double elapsed = 0;
    while (elapsed < duration) {
        const float t = std::clamp(jumpCurve.Evaluate(static_cast<float>(elapsed / duration)), 0.0f, 1.0f);
        transform().SetPosition(from + (to - from) * t);
        co_await NextFrame();
        elapsed += world().time.deltaTime;
    }
    transform().SetPosition(to);
}

void BonusJumping::OnDisable() {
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
