#pragma once
#include <cstdint>
#include <vector>

#include "app/autoplay/PolicyStep.h"
#include "app/autoplay/steps/RoofTrip.h"
#include "app/autoplay/steps/Walk.h"
#include "platform/core/Object.h"

namespace sky {

class BotHealth;
class FlyingBotBehavior;
class GameObject;
class GrenadeController;

// The boss fight as a player fights it: once a series reaches the arena's roof (and a
// seeded wish says so), climbs the tower; up there runs over the grenades lying on the
// roof (each throws itself at the boss), touches the boss where it lands to rest, keeps
// off the marks where its bombs will fall and away from the roof's edge.
class BossStep : public PolicyStep {
public:
    RoofTrip trip;
    float edgeMargin = 3;      // metres kept from the roof's edge
    float bombClearance = 4;   // metres kept from a bomb's mark

    const char* name() const override { return "boss"; }
    bool Wants(PlayContext& c) override;
    void Act(PlayContext& c) override;
    void Yield(PlayContext& c) override;
    void OnRelaunch() override;

    // Whether the player stands on the arena's roof.
    bool OnArena() const;

private:
    void Find(PlayContext& c);
    bool Alive() const;
    void Look(PlayContext& c);
    void Fight(PlayContext& c);
    Vec3 Inside(Vec3 p) const;

    Ref<FlyingBotBehavior> boss_;
    Ref<BotHealth> health_;
    Climber::Roof arena_;   // the flight volume's floor: where the fight is
    Climber::Roof tower_;   // the building under it: what is climbed
    bool searched_ = false;
    Walk walk_;
    std::vector<Ref<GrenadeController>> grenades_;
    std::vector<Ref<GameObject>> marks_;
    int64_t lookedAt_ = -1;
};

}  // namespace sky
