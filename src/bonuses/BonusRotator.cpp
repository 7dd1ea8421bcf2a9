/*
 * Turns the object a little each frame, reusing the last quaternion while the angles stay the same
 * bit for bit.
 */
#include "bonuses/BonusRotator.h"

#include "platform/core/SameBits.h"
#include "platform/core/Inspect.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace sky {

void BonusRotator::Update() {
    // The axis is not normalised: its length scales the speed. With the defaults and a 0.02 s
    // frame this gives 1.8 degrees about y.
    const Vec3 degrees = rotationAxis * rotationSpeed * world().time.dt();
    if (!hasStep_ || !SameBits(degrees, stepDegrees_)) {
        hasStep_ = true;
        stepDegrees_ = degrees;
        step_ = math::Euler(degrees);
    }
    Transform& t = transform();
    t.SetLocalRotation(t.localRotation() * step_);  // as Rotate in its own space
}

void BonusRotator::Inspect(PropertyVisitor& v) {
    v("rotationAxis", rotationAxis);
    v("rotationSpeed", rotationSpeed);
}

}  // namespace sky
