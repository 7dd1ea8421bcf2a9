#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

class Collider;
class HeightBonusSpawnManager;
class LeaderboardController;

// One street-level area between the towers. While the player is above it (anywhere
// over its footprint, at any height) the area's height bonuses and leaderboard
// displays are on; entering any area but the excluded one ends the tutorial.
class GroundController : public Component {
public:
    float edgeOffset = 0.1f;  // m, added around the footprint on X and Z
    std::string excludeFromTutorialReset = "Ground1";
    Ref<HeightBonusSpawnManager> spawnManager;
    std::vector<Ref<LeaderboardController>> leaderboards;

    // ---- run-time state
    Ref<Collider> groundCollider;  // the mesh collider on this object, found before the first frame
    bool isPlayerInside = false;

    void EnableLeaderboards();
    void DisableLeaderboards();
    // Whether a world position lies over the footprint widened by edgeOffset.
    bool IsOver(const Vec3& position) const;

    void Start() override;
    void Update() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine CheckAtEndOfFrame();
    bool PlayerInside();
    void Enter();
    void Leave();

    Ref<GameObject> player_;
};

}  // namespace sky
