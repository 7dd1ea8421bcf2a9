/*
 * Sums frame time and, after the delay, places the object on a sine path through its starting
 * point.
 */
#include "bonuses/BounceMover.h"

#include "bonuses/BonusWave.h"
#include "platform/core/Inspect.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace sky {

void BounceMover::Start() { startPosition = transform().position(); }

void BounceMover::Update() {
    elapsedTime += world().time.dt();
    float offset = 0;
    if (!bonuswave::Offset(elapsedTime, startDelay, amplitude, moveSpeed, offset)) return;
    // The whole world position is rewritten, overriding other movement. The right axis is read
    // each frame, so turning the object turns its path.
    transform().SetPosition(startPosition + transform().right() * offset);
}

void BounceMover::Inspect(PropertyVisitor& v) {
    v("amplitude", amplitude);
    v("moveSpeed", moveSpeed);
    v("startDelay", startDelay);
    v("elapsedTime", elapsedTime);
}

}  // namespace sky
