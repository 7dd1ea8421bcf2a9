#include "bonuses/BonusRotator.h"

#include "platform/core/Inspect.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace sky {

void BonusRotator::Update() { transform().Rotate(rotationAxis * rotationSpeed * world().time.dt(), Space::Self); }

void BonusRotator::Inspect(PropertyVisitor& v) {
    v("rotationAxis", rotationAxis);
    v("rotationSpeed", rotationSpeed);
}

}  // namespace sky
