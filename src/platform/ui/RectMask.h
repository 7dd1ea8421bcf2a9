#pragma once
#include "platform/core/Component.h"

namespace sky {

// Clips everything below this object to its rectangle, for drawing and for
// pointers alike (a scroll view's viewport).
class RectMask final : public Component {};

}  // namespace sky
