#pragma once
#include <cmath>

namespace sky::bonuswave {

// The sine offset shared by the bobbing movers: nothing before startDelay, then
// amplitude x sin((elapsed - startDelay) x speed). False while still waiting.
inline bool Offset(float elapsed, float startDelay, float amplitude, float speed, float& out) {
    if (elapsed < startDelay) return false;
    out = amplitude * std::sin((elapsed - startDelay) * speed);
    return true;
}

}  // namespace sky::bonuswave
