/*
 * Puts a wish, a time limit and a rest around a Climber. Wants decides whether to go; Climb then
 * runs once a frame until it gives up or the caller stops it.
 */
#include "app/autoplay/steps/RoofTrip.h"

#include "app/autoplay/Pilot.h"
#include "app/autoplay/PolicyStep.h"
#include "platform/core/Random.h"

namespace sky {

bool RoofTrip::InReach(const Climber::Roof& roof) const {
    // With a reach of 20 and a margin of 1.5, a roof up to 18.5 above the player counts.
    return roof.centre.y - Climber::PlayerPosition().y <= Climber::Reach() - reachMargin;
}

bool RoofTrip::Wants(PlayContext& c, const Climber::Roof& roof) {
    if (climbing_) return true;
    if (resting(c.seconds) || !InReach(roof)) return false;
    return wish_.Ask(c.seconds, c.random, goChance, askEverySeconds);
}

RoofTrip::Result RoofTrip::Climb(PlayContext& c, const Climber::Roof& roof) {
    if (!climbing_) {
        climbing_ = true;
        startedAt_ = c.seconds;
        climber_.Start(roof);
    }
    if (c.seconds - startedAt_ > giveUpSeconds || climber_.failedSeries() >= maxFailedSeries) {
        climbing_ = false;
        wish_.Drop();
        restUntil_ = c.seconds + restSeconds;
        c.pilot.Halt();
        return Result::GaveUp;
    }
    // Being on the roof leaves climbing_ set, so the time limit runs on until Stop.
    return climber_.Step(c) == Climber::State::OnRoof ? Result::OnRoof : Result::Climbing;
}

void RoofTrip::Forget() {
    climbing_ = false;
    wish_.Forget();
    restUntil_ = 0;
}

}  // namespace sky
