#pragma once
#include <vector>

#include "app/autoplay/PolicyStep.h"
#include "app/autoplay/steps/Climber.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace sky {

class WinController;

// The game's main loop as a player plays it: walk to the nearest building whose
// rooftop win zone has not been won yet this round, jump its series up the wall
// (the next jump at the top of the last), step onto the roof and into the zone.
// When every building in reach has paid out, a new round begins.
class ClimbStep : public PolicyStep {
public:
    // Metres of a jump series kept in hand: a roof higher than the reach minus this is left for later.
    float reachMargin = 1.5f;
    // Give up on one building after this many seconds, or this many failed series.
    double giveUpSeconds = 45;
    int maxSeries = 4;

    const char* name() const override { return "climb"; }
    bool Wants(PlayContext& c) override;
    void Act(PlayContext& c) override;
    void Yield(PlayContext& c) override;
    void OnRelaunch() override;

private:
    struct Roof {
        Ref<WinController> zone;
        Vec3 centre{0};  // of the roof's top face
        Vec2 half{0};    // half the footprint, metres
        bool won = false;
        double skipUntil = 0;
    };

    void FindRoofs(PlayContext& c);
    Roof* Choose(PlayContext& c);
    void Start(Roof* roof, PlayContext& c);

    std::vector<Roof> roofs_;
    bool searched_ = false;
    Roof* target_ = nullptr;
    Climber climber_;
    double startedAt_ = 0;
    int winsAtStart_ = 0;
};

}  // namespace sky
