#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "bots/BotBehavior.h"
#include "content/BotBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/navigation/NavigationSystem.h"
#include "scenarios/CityScenario.h"

namespace sky::test {
namespace {

// The city as the windowed app plays it: the mesh is baked on a worker while the first
// frames are drawn, from scratch (nothing cached), so the bots really have to wait for it.
CityScenario::Options AsyncBake() {
    CityScenario::Options o;
    o.beforeLoad = [](TestWorld& w) {
        NavigationSystem* nav = w->GetSystem<NavigationSystem>();
        nav->asyncBake = true;
        nav->useCache = false;
    };
    return o;
}

int NavigationComplaints(const CaptureSink& log) {
    int n = 0;
    for (const LogEntry& e : log.entries)
        n += e.level == LogLevel::Error ||
             (e.level == LogLevel::Warning && (e.line.find("NavMeshAgent") != std::string::npos ||
                                               e.line.find("NavigationSystem") != std::string::npos));
    return n;
}

BotBehavior* Capturing(CityScenario& city) {
    for (BotBehavior* b : city->FindObjectsOfType<BotBehavior>())
        if (b->currentState == BotState::Capturing) return b;
    return nullptr;
}

TEST(NavigationScenario, WithTheBakeOnAWorkerTheBotsWaitQuietlyThenChaseAndCatch) {
    CityScenario city(AsyncBake());
    NavigationSystem& nav = *city->GetSystem<NavigationSystem>();
    for (int i = 0; i < 60000 && nav.isBaking(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        city.Step();
    }
    ASSERT_FALSE(nav.isBaking()) << "the bake never finished";
    ASSERT_TRUE(nav.hasNavMesh());
    EXPECT_EQ(nav.lastBake().source, NavMeshBakeSource::Baked);
    // Every district's bot is in the crowd (more join as the game spawns them meanwhile).
    EXPECT_GE(nav.agentCount(), static_cast<int>(content::DefaultBotDistricts().size()));

    Vec3 crossing(0);
    for (const content::BotDistrict& d : content::DefaultBotDistricts())
        if (d.name == "West") crossing = d.spawnPoint;
    city.Teleport(crossing);
    city.Step();
    EXPECT_TRUE(city.AdvanceUntil([&] { return Capturing(city) != nullptr; }, 40)) << "no bot came for the player";
    EXPECT_EQ(NavigationComplaints(city.tw().log()), 0) << "waiting for the mesh is no fault";
}

}  // namespace
}  // namespace sky::test
