/*
 * Draws one random pause for each new situation name and holds the answer back until it has
 * passed.
 */
#include "app/autoplay/steps/Patience.h"

#include "platform/core/Random.h"

namespace sky {

bool Patience::Ready(const std::string& what, double now, Random& random) {
    if (what != what_) {
        what_ = what;
        readyAt_ = now + random.Range(static_cast<float>(minSeconds), static_cast<float>(maxSeconds));
    }
    return now >= readyAt_;
}

}  // namespace sky
