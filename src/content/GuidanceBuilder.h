#pragma once
#include <string>
#include <vector>

#include "leaderboard/LeaderboardController.h"
#include "platform/core/Math.h"

namespace sky {
class World;
}

namespace sky::content {

// The city's guidance and pacing: leaderboards in every district, the tutorial chain
// from the start pad to the first rooftop win, and interstitial pacing with its ad zones.
void AddDefaultGuidance(World& world, const Vec3& playerStart);

// ---- leaderboards (LeaderboardBuilder.cpp)
struct BoardStand {
    std::string district;  // the ground area that shows it ("Ground1" ...)
    LeaderboardController::LeaderboardType type;
    Vec3 position;  // foot of the stand
};
const std::vector<BoardStand>& DefaultBoardStands();
// The ranking manager and one board per stand, each listed by its district's ground area.
void AddDefaultLeaderboards(World& world);

// ---- tutorial (TutorialBuilder.cpp)
// The chain's points: on the plaza behind the pad, across the street at the first
// rooftop tower's foot, and that tower's roof (where the first win is).
void AddDefaultTutorial(World& world, const Vec3& playerStart);

// ---- interstitials (AdZoneBuilder.cpp)
// Centres of the ad zones' volumes (4 x 3 x 4 m, on the pavement).
const std::vector<Vec3>& DefaultAdZones();
void AddInterstitialPacing(World& world);

}  // namespace sky::content
