#pragma once
#include "platform/core/Math.h"

namespace sky {

class Text;

// The tutorial's pulsing instruction: the face colour swings from `from` to `to` and
// back, and the label breathes between scale 1 and scaleMultiplier, both in-out-sine
// and forever. The label gets its own font material first, so no other label changes.
namespace tutorialpulse {

constexpr Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

void Start(Text& label, const Color& from, const Color& to, float colorSeconds, float scaleSeconds,
           float scaleMultiplier);
// Kills the pulse and puts the label back at scale 1 in `rest`.
void Stop(Text& label, const Color& rest);

}  // namespace tutorialpulse
}  // namespace sky
