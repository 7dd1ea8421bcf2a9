#pragma once
#include "app/autoplay/steps/Climber.h"
#include "app/autoplay/steps/SeededWish.h"

namespace sky {

struct PlayContext;

// Up one particular tower on a seeded wish: the wish is asked while a series from where
// the player stands reaches the roof, and a climb that takes too long, or fails too many
// series, is given up for a while. The finale's and the boss's steps share it.
class RoofTrip {
public:
    float goChance = 0.5f;  // asked again every askEverySeconds while the roof is in reach
    double askEverySeconds = 60;
    float reachMargin = 1.5f;
    double giveUpSeconds = 60;
    double restSeconds = 120;
    int maxFailedSeries = 4;

    enum class Result { Climbing, OnRoof, GaveUp };

    bool InReach(const Climber::Roof& roof) const;
    bool resting(double now) const { return now < restUntil_; }
    bool climbing() const { return climbing_; }
    // On the way already, or in reach and wished for.
    bool Wants(PlayContext& c, const Climber::Roof& roof);
    // One frame of the climb, started with the first; on GaveUp the pilot is halted.
    Result Climb(PlayContext& c, const Climber::Roof& roof);
    // Arrived, or interrupted: the next Climb starts afresh.
    void Stop() { climbing_ = false; }
    void Forget();

private:
    SeededWish wish_;
    bool climbing_ = false;
    double startedAt_ = 0;
    double restUntil_ = 0;
    Climber climber_;
};

}  // namespace sky
