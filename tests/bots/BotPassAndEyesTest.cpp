/*
 * Two small bot helpers are checked here: a gate that stops colliding with bots shortly after the
 * start, and eyes that turn towards the player within a limited cone. Both look up their partners
 * by tag, so the tests place tagged objects before the first frame and then let time pass.
 */
#include <gtest/gtest.h>

#include "bots/BotEyesFollow.h"
#include "bots/BotPassCollaider.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "progression/PortalController.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

// The bot has a controller on its root and a box on a child, so a gate that looked at the root
// alone would be caught.
GameObject* TaggedBot(World& w, const char* name) {
    GameObject* bot = w.CreateObject(name);
    bot->tag = "Bot";
    bot->AddComponent<CharacterController>();
    w.CreateObject("Hat", bot)->AddComponent<BoxCollider>();
    return bot;
}

TEST(BotPassCollaiderTest, LetsTheSceneBotsThroughAfterATenthOfASecond) {
    TestWorld tw{0.02};
    auto* gate = tw->CreateObject("Gate")->AddComponent<BoxCollider>();
    gate->gameObject().AddComponent<BotPassCollaider>();
    GameObject* bot = TaggedBot(tw.world(), "Bot");
    GameObject* portalBot = TaggedBot(tw.world(), "PortalBot");
    auto* portalPart = tw->CreateObject("Portal", portalBot)->AddComponent<BoxCollider>();
    portalPart->gameObject().AddComponent<PortalController>();
    // Two frames make 0.04 s, still before the gate acts; the 0.15 s below bring it to 0.19 s.
    tw.Step(2);
    auto* capsule = bot->GetComponent<CharacterController>();
    EXPECT_FALSE(Physics::GetIgnoreCollision(*gate, *capsule)) << "not before the first tenth of a second";
    tw.Advance(0.15);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*gate, *capsule));
    EXPECT_TRUE(Physics::GetIgnoreCollision(*gate, *bot->FindChild("Hat")->GetComponent<BoxCollider>()));
    EXPECT_FALSE(Physics::GetIgnoreCollision(*gate, *portalPart)) << "portals keep colliding";
}

TEST(BotPassCollaiderTest, WithoutAColliderItLogsAndDoesNothing) {
    TestWorld tw;
    tw->CreateObject("Bare")->AddComponent<BotPassCollaider>();
    tw.Step();
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "BotPassCollaider требует компонент Collider!"));
}

TEST(BotEyesFollowTest, TurnsTowardsThePlayerWithinItsCone) {
    TestWorld tw{0.1};
    GameObject* player = tw->CreateObject("Player");
    player->tag = "Player";
    player->transform().SetPosition(Vec3(10, 0, 0));  // 90 degrees to the right of the eyes
    auto* eyes = tw->CreateObject("Eyes")->AddComponent<BotEyesFollow>();
    // Five seconds let the turn settle: the player is at 90 degrees, but the eyes stop at 30.
    tw.Advance(5);
    EXPECT_TRUE(tw.log().Contains("BotEyesFollow: Найден игрок с тегом Player"));
    EXPECT_NEAR(math::Angle(eyes->transform().rotation(), Quat(1, 0, 0, 0)), 30.0f, 0.5f) << "held at the cone's edge";
    // About 5.7 degrees off straight ahead, well inside the cone, so the eyes can now reach the
    // exact direction.
    player->transform().SetPosition(Vec3(1, 0, 10));
    tw.Advance(5);
    EXPECT_NEAR(math::Angle(eyes->transform().rotation(), math::LookRotation(Vec3(1, 0, 10))), 0.0f, 0.5f);
}

TEST(BotEyesFollowTest, WarnsWithoutAPlayer) {
    TestWorld tw;
    tw->CreateObject("Eyes")->AddComponent<BotEyesFollow>();
    tw.Step();
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "BotEyesFollow: Игрок с тегом Player не найден!"));
}

}  // namespace
}  // namespace sky::test
