#pragma once
#include "app/autoplay/steps/Walk.h"
#include "platform/core/Math.h"

namespace sky {

struct PlayContext;

// Walking to one place with a time limit: a step that has not got there in time rests a
// while instead of walking into a wall for the rest of the run.
class Errand {
public:
    Errand(double giveUpSeconds, double restSeconds) : giveUpSeconds_(giveUpSeconds), restSeconds_(restSeconds) {}

    bool resting(double now) const { return now < restUntil_; }
    // One frame towards the target (the clock starts with the first); false, with the
    // pilot halted and a rest begun, once the time is up.
    bool Go(PlayContext& c, const Vec3& target, float radius);
    // The next Go starts a new trip (a new target, or the place was reached).
    void Restart() { startedAt_ = -1; }
    // Nothing to do there for a while.
    void Rest(double now) {
        restUntil_ = now + restSeconds_;
        startedAt_ = -1;
    }
    void Forget() {
        startedAt_ = -1;
        restUntil_ = 0;
    }

private:
    double giveUpSeconds_;
    double restSeconds_;
    double startedAt_ = -1;
    double restUntil_ = 0;
    Walk walk_;
};

}  // namespace sky
