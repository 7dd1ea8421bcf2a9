#pragma once
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace sky {

class BonusAnimationUI;

// The pickup's reward icon: made from its template under the canvas of the active
// object tagged "GameCanvas". Null, with a line under logPrefix, when the template,
// the canvas or the animation on the instance is missing; the caller then plays it.
BonusAnimationUI* CreatePickupAnimation(World& world, const Template& animationTemplate, std::string_view logPrefix);

}  // namespace sky
