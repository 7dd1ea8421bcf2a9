#pragma once
#include "platform/core/Math.h"

namespace sky {

struct PlayContext;

// Walking somewhere as a player does: steer, and hop over whatever stops the way
// (a tree, a lamp post, a kerb) when no progress was made for a while.
class Walk {
public:
    float hopAfterSeconds = 1.2f;
    float progressMetres = 0.4f;

    // One frame towards the point; true once within `radius` metres (horizontally).
    bool Towards(PlayContext& c, const Vec3& target, float radius, bool run = true);
    // Forget the way walked (a new target).
    void Reset();
    // Seconds since the distance last shrank by progressMetres.
    double stuckSeconds(double now) const { return now - lastProgressAt_; }

private:
    float best_ = -1;
    double lastProgressAt_ = 0;
    double lastHopAt_ = -100;
};

}  // namespace sky
