// The engine bakes its navigation mesh from the scene's static colliders.
#include <gtest/gtest.h>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestWorld.h"

using namespace sky;

// The wall covers z from -10 to 10 on ground that reaches 20 m each way, so there is a route past
// either end but none straight across.
TEST(NavigationFromPhysics, AgentWalksAroundAColliderWall) {
    test::TestWorld w;
    NavMeshAgent* agent = nullptr;
    w.Load([&](World& world) {
        auto* ground = world.CreateObject("Ground")->AddComponent<BoxCollider>();
        ground->size = {40, 1, 40};
        ground->transform().SetPosition({0, -0.5f, 0});
        auto* wall = world.CreateObject("Wall")->AddComponent<BoxCollider>();
        wall->size = {1, 4, 20};
        wall->transform().SetPosition({0, 2, 0});
        auto* trigger = world.CreateObject("Zone")->AddComponent<BoxCollider>();
        trigger->isTrigger = true;  // triggers are not floors
        trigger->size = {4, 1, 4};
        trigger->transform().SetPosition({8, 6, 8});
        GameObject* a = world.CreateObject("Agent");
        a->transform().SetPosition({-5, 0, 0});
        agent = a->AddComponent<NavMeshAgent>();
    });
    auto* nav = w->GetSystem<NavigationSystem>();
    ASSERT_TRUE(nav->hasNavMesh());
    NavMeshHit hit;
    // The zone's top face is at y = 6 + 0.5 = 6.5, so this point would lie on the mesh if the
    // trigger had been baked as a floor.
    EXPECT_FALSE(nav->SamplePosition({8, 6.5f, 8}, 0.5f, hit));
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    // The straight line is 10 m; the way past a wall end is about 2 * sqrt(25 + 100) = 22 m.
    EXPECT_GT(agent->remainingDistance(), 10.0f);  // the path goes round the wall
    w.Advance(15.0);
    EXPECT_LT(glm::length(agent->transform().position() - Vec3(5, 0, 0)), 0.6f);
}
