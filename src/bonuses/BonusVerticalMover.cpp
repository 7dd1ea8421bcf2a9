/*
 * Sums frame time and sets the object's local height from the shared sine offset once the delay is
 * over.
 */
#include "bonuses/BonusVerticalMover.h"

#include "bonuses/BonusWave.h"
#include "platform/core/Inspect.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace sky {

void BonusVerticalMover::Start() { startPosition = transform().localPosition(); }

void BonusVerticalMover::Update() {
    elapsedTime += world().time.dt();
    float offset = 0;
    if (!bonuswave::Offset(elapsedTime, startDelay, amplitude, moveSpeed, offset)) return;
    // x and z are read afresh, so other code may move them; y is computed from the start height,
    // so offsets do not pile up.
    Vec3 p = transform().localPosition();
    p.y = startPosition.y + offset;
    transform().SetLocalPosition(p);
}

void BonusVerticalMover::Inspect(PropertyVisitor& v) {
    v("amplitude", amplitude);
    v("moveSpeed", moveSpeed);
    v("startDelay", startDelay);
    v("elapsedTime", elapsedTime);
}

}  // namespace sky
