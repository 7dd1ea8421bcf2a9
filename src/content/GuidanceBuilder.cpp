/*
 * Runs the leaderboard, tutorial and interstitial builders in turn within one construction scope;
 * only the tutorial needs the start position.
 */
#include "content/GuidanceBuilder.h"

#include "platform/core/World.h"

namespace sky::content {

void AddDefaultGuidance(World& world, const Vec3& playerStart) {
    World::ConstructionScope scope(world);
    AddDefaultLeaderboards(world);
    AddDefaultTutorial(world, playerStart);
    AddInterstitialPacing(world);
}

}  // namespace sky::content
