/*
 * Times one walk per trip; Go does not check resting(), so callers have to ask that first.
 */
#include "app/autoplay/steps/Errand.h"

#include "app/autoplay/Pilot.h"
#include "app/autoplay/PolicyStep.h"

namespace sky {

bool Errand::Go(PlayContext& c, const Vec3& target, float radius) {
    if (startedAt_ < 0) {
        startedAt_ = c.seconds;
        walk_.Reset();
    }
    if (c.seconds - startedAt_ > giveUpSeconds_) {
        // Rest also clears startedAt_, so the next Go restarts both clock and walk.
        Rest(c.seconds);
        c.pilot.Halt();
        return false;
    }
    walk_.Towards(c, target, radius);
    return true;
}

}  // namespace sky
