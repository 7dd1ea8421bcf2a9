/*
 * Steers towards a point each frame, tracks the smallest distance reached, and jumps when that
 * stops shrinking for a while.
 */
#include "app/autoplay/steps/Walk.h"

#include "app/autoplay/Pilot.h"
#include "app/autoplay/PolicyStep.h"

namespace sky {

bool Walk::Towards(PlayContext& c, const Vec3& target, float radius, bool run) {
    const float left = c.pilot.Steer(c.world, target, run);
    // Small gains do not count: from a best of 10, 9.7 leaves the clock running and 9.5 restarts
    // it.
    if (best_ < 0 || left < best_ - progressMetres) {
        best_ = left;
        lastProgressAt_ = c.seconds;
    }
    if (left <= radius) {
        c.pilot.Halt();
        return true;
    }
    if (c.seconds - lastProgressAt_ > hopAfterSeconds && c.seconds - lastHopAt_ > hopAfterSeconds) {
        c.pilot.Jump();
        lastHopAt_ = c.seconds;
    }
    return false;
}

void Walk::Reset() {
    best_ = -1;
    lastProgressAt_ = 0;
    lastHopAt_ = -100;
}

}  // namespace sky
