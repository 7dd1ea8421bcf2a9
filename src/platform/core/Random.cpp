/*
 * Draws uniform numbers for one world. Every result comes from Next, which uses up scripted values
 * before asking the engine, so the order of draws matters.
 */
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace sky {

float Random::Next() {
    if (!scripted_.empty()) {
        float v = scripted_.front();
        scripted_.pop_front();
        return std::clamp(v, 0.0f, 1.0f);
    }
    // 24 random bits over 2^24 - 1 so both 0 and 1 are reachable.
    uint64_t bits = engine_() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Value() { return Next(); }

float Random::Range(float min, float max) { return min + (max - min) * Next(); }

int Random::Range(int min, int max) {
    // Returns without drawing, so no scripted value is used up.
    if (max <= min) return min;
    float v = Next();
    int span = max - min;
    int k = static_cast<int>(std::floor(static_cast<double>(v) * span));
    // A draw of exactly 1 would give the excluded top: Range(0, 3) yields 2 instead.
    if (k >= span) k = span - 1;
    return min + k;
}

float Random::InsideUnitCircleX(float& y) {
    float angle = Range(0.0f, 6.2831853f);
    // The square root spreads points evenly over the disc's area instead of crowding the centre.
    float r = std::sqrt(Value());
    y = r * std::sin(angle);
    return r * std::cos(angle);
}

}  // namespace sky
