// The bonuses of the default city played as a player plays them: offers on the side
// streets paid with advertisements, a rebirth, then the jump bonus column carrying a
// one-jump player up to a rooftop win, the luck wheel, and what a relaunch keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bonuses/BonusReward.h"
#include "bonuses/HeightBonusController.h"
#include "bonuses/JumpBonusSpawnManager.h"
#include "bonuses/LuckSpinManager.h"
#include "core/GameManager.h"
#include "monetization/AdsManager.h"
#include "platform/ads/SimulatedAdsSdk.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "progression/RebirthBonusCollider.h"
#include "progression/RebirthController.h"
#include "progression/WinController.h"
#include "save/GameSaveManager.h"
#include "scenarios/CityScenario.h"

namespace sky::test {
namespace {

constexpr double kWait = 5;

CityScenario::Options Filling() {
    CityScenario::Options o;
    o.beforeLoad = [](TestWorld& tw) { ConfigureSimulatedAds(tw.ads(), SimulatedAdsMode::Fill); };
    return o;
}

Vec3 ZoneCentre(GameObject& g) {
    auto* box = g.GetComponent<BoxCollider>();
    return g.transform().TransformPoint(box ? box->center : Vec3(0));
}

// A rewarded advertisement watched to its reward and closed with a click.
void WatchTheAdvertisement(CityScenario& city) {
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("AdScreen/Page/RewardGranted"); },
                                  SimulatedAdsSdk::kCountdownSeconds + 2));
    ASSERT_TRUE(city.Click("AdScreen/Page/CloseButton"));
    ASSERT_TRUE(city.AdvanceUntil([&] { return !city.IsShown("AdScreen/Page"); }, kWait));
    city.Step(2);
}

// Walks into the wins-and-jumps offer, takes it for an advertisement and walks off.
void TakeTheWinsOffer(CityScenario& city) {
    GameObject* offer = city.Find("Offers/WinsAndJumpsOffer");
    ASSERT_NE(offer, nullptr);
    const int wins = city.game()->Wins;
    city.Teleport(offer->transform().position() + Vec3(0, 0.3f, 0));
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("BonusOffer/Panel"); }, kWait));
    EXPECT_FALSE(city.IsShown("HUD")) << "the offer asks with the HUD out of the way";
    ASSERT_TRUE(city.Click("BonusOffer/Panel/YesButton"));
    WatchTheAdvertisement(city);
    EXPECT_TRUE(city.CanPlay());
    EXPECT_EQ(city.game()->Wins, wins + 5);
    city.Teleport(Vec3(0, 0.3f, 4));  // the plaza in front of the start pad
    city.Advance(1.0);                // and the next advertisement loads
}

std::vector<GameObject*> JumpBonuses(CityScenario& city) {
    GameObject* root = city.Find("Bonuses/JumpBonuses");
    std::vector<GameObject*> out;
    if (root)
        for (GameObject* c : root->children())
            if (!c->isDestroyed() && c->activeSelf()) out.push_back(c);
    return out;
}

// The key that moves the player along `direction` as the camera looks now.
std::string KeyTowards(CityScenario& city, Vec3 direction) {
    GameObject* camera = city.Find("Main Camera");
    Vec3 f = camera ? camera->transform().forward() : Vec3(0, 0, 1);
    f.y = 0;
    f = glm::normalize(f);
    const Vec3 right(f.z, 0, -f.x);
    direction = glm::normalize(Vec3(direction.x, 0, direction.z));
    const float ahead = glm::dot(f, direction), side = glm::dot(right, direction);
    if (std::abs(ahead) >= std::abs(side)) return ahead > 0 ? "w" : "s";
    return side > 0 ? "d" : "a";
}

// From the foot of the jump column: jump, and jump again at the top of every rise
// while a jump is left; once above the roof, steer on to it. True on a win.
bool ClimbTheColumn(CityScenario& city, const Vec3& towardsWall, float roof) {
    bool steering = false;
    std::string key;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        if (city.IsShown("HUD/KeepHeightOffer")) {
            if (steering) city.KeyUp(key);
            return true;
        }
        PlayerController* p = city.player();
        GameManager* gm = city.game();
        const bool atTheTop = !p->isGrounded && p->VelocityY() <= 0;
        if ((p->isGrounded && frame < 30) || (atTheTop && p->JumpCount() < gm->MaxJumpCount)) {
            city.Press("space");
            continue;
        }
        if (!steering && city.playerPosition().y > roof + 0.2f) {
            key = KeyTowards(city, towardsWall);
            city.KeyDown(key);
            steering = true;
        }
        city.Step();
    }
    if (steering) city.KeyUp(key);
    return false;
}

bool IsUnder(const GameObject* g, const GameObject* root) {
    for (; g; g = g->parent())
        if (g == root) return true;
    return false;
}

// The rooftop-win tower whose face the column climbs (its footprint within reach of the foot).
GameObject* ColumnTower(CityScenario& city, const Vec3& foot) {
    for (WinController* z : city->FindObjectsOfType<WinController>()) {
        GameObject* tower = z->gameObject().parent();
        const Bounds body = tower->FindChild("Body")->GetComponent<MeshRenderer>()->bounds();
        const Vec3 d = body.center - foot;
        if (std::abs(d.x) < body.extents.x + 1.5f && std::abs(d.z) < body.extents.z + 1.5f) return tower;
    }
    return nullptr;
}

TEST(BonusScenario, AfterARebirthTheJumpBonusesCarryAOneJumpPlayerUpToARooftopWinAndTheStateSurvivesARelaunch) {
    CityScenario city(Filling());
    city.Advance(SimulatedAdsSdk::kInitializeLatency + SimulatedAdsSdk::kLoadLatency + 0.3);
    ASSERT_EQ(JumpBonuses(city).size(), 10u) << "the column is there from the start";

    // A fall through the column before the rebirth takes every bonus of it.
    GameObject* top = city.Find("Bonuses/JumpBonuses/JumpBonus (10)");
    ASSERT_NE(top, nullptr);
    const int jumpsBefore = city.game()->MaxJumpCount;
    city.Teleport(top->transform().position());
    city.Advance(2.0);
    EXPECT_TRUE(JumpBonuses(city).empty());
    EXPECT_EQ(city.game()->MaxJumpCount, jumpsBefore + 10);
    city.Teleport(Vec3(0, 0.3f, 4));
    city.Step(5);

    // Ten wins from the side street's offer, then the rebirth they buy.
    TakeTheWinsOffer(city);
    TakeTheWinsOffer(city);
    ASSERT_EQ(city.game()->Wins, 10);
    auto* panelTrigger = city->FindObjectOfType<RebirthBonusCollider>();
    ASSERT_NE(panelTrigger, nullptr);
    city.Teleport(ZoneCentre(panelTrigger->gameObject()));
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("HUD/RebirthPanel/ApplyButton"); }, kWait));
    ASSERT_TRUE(city.Click("HUD/RebirthPanel/ApplyButton"));
    ASSERT_EQ(panelTrigger->rebirthController->rebirthCount, 1);
    ASSERT_EQ(city.game()->MaxJumpCount, 1) << "one jump left";
    city.Advance(1.5);
    ASSERT_EQ(JumpBonuses(city).size(), 10u) << "the rebirth put the column back";
    for (int n = 1; n <= 10; ++n)
        EXPECT_NE(city.Find("Bonuses/JumpBonuses/JumpBonus (" + std::to_string(n) + ")"), nullptr) << "slot " << n;

    // The column's foot, and the tower it climbs.
    GameObject* lowest = city.Find("Bonuses/JumpBonuses/JumpBonus (1)");
    ASSERT_NE(lowest, nullptr);
    const Vec3 foot(lowest->transform().position().x, 0.3f, lowest->transform().position().z);
    GameObject* tower = ColumnTower(city, foot);
    ASSERT_NE(tower, nullptr) << "the column stands by a tower with a rooftop win";
    WinController* zone = tower->GetComponentInChildren<WinController>();
    const Bounds body = tower->FindChild("Body")->GetComponent<MeshRenderer>()->bounds();
    const float roof = body.max().y;
    // Straight at the face: the column stands off its middle.
    Vec3 wall = body.center - foot;
    if (std::abs(wall.x) / body.extents.x > std::abs(wall.z) / body.extents.z) wall = Vec3(wall.x, 0, 0);
    else wall = Vec3(0, 0, wall.z);
    city.Teleport(foot);
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.player()->isGrounded; }, kWait));
    const float growth = city.game()->MaxJumpHeight;
    EXPECT_LT(growth, 250) << "the jump height is all but back to its start";

    ASSERT_TRUE(ClimbTheColumn(city, wall, roof)) << "stuck at " << city.playerPosition().y << " m of " << roof;
    EXPECT_EQ(city.game()->Wins, zone->winValue);
    EXPECT_TRUE(JumpBonuses(city).empty()) << "every bonus of the column was on the way";
    EXPECT_EQ(city.game()->MaxJumpCount, 11);
    ASSERT_TRUE(city.Click("HUD/KeepHeightOffer/NoButton"));
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.CanPlay(); }, kWait));

    // A roof bonus on the way home; the next save keeps it taken.
    GameObject* roofBonus = city.Find("Bonuses/HeightBonuses/HeightBonus (1)");
    ASSERT_NE(roofBonus, nullptr);
    const float before = city.game()->MaxJumpHeight;
    const float value = roofBonus->GetComponent<HeightBonusController>()->heightIncreaseM;
    city.Teleport(roofBonus->transform().position() - Vec3(0, 1, 0));
    city.Step(3);
    EXPECT_GE(city.game()->MaxJumpHeight, before + value * 100);
    ASSERT_NE(GameSaveManager::Instance(), nullptr);
    GameSaveManager::Instance()->SaveGame();

    city.Relaunch(Filling());
    city.Advance(1.0);
    EXPECT_TRUE(JumpBonuses(city).empty()) << "taken bonuses stay taken";
    EXPECT_EQ(city.Find("Bonuses/HeightBonuses/HeightBonus (1)"), nullptr);
    EXPECT_NE(city.Find("Bonuses/HeightBonuses/HeightBonus (2)"), nullptr) << "the others are still there";
    EXPECT_EQ(city->FindObjectOfType<RebirthController>()->rebirthCount, 1);
    EXPECT_EQ(city.game()->MaxJumpCount, 11);
}

TEST(BonusScenario, TheLuckWheelSpinsForAnAdvertisementGrantsItsPrizeAndCountsDownOnTheHud) {
    CityScenario city(Filling());
    city.Advance(SimulatedAdsSdk::kInitializeLatency + SimulatedAdsSdk::kLoadLatency + 0.3);
    ASSERT_TRUE(city.IsShown("HUD/LuckWheelButton/Badge")) << "a spin is there from the start";
    ASSERT_TRUE(city.Click("HUD/LuckWheelButton"));
    ASSERT_TRUE(city.IsShown("LuckWheel/Panel"));
    EXPECT_FALSE(city.IsShown("HUD/WinsCounter")) << "the HUD makes room";
    const int wins = city.game()->Wins, jumps = city.game()->MaxJumpCount;
    const float height = city.game()->MaxJumpHeight;
    ASSERT_TRUE(city.Click("LuckWheel/Panel/SpinButton"));
    WatchTheAdvertisement(city);
    city.Step(2);
    EXPECT_FALSE(city.input()->controlsEnabled) << "back at the wheel, not at play";
    auto* wheel = city->FindObjectOfType<LuckSpinManager>();
    ASSERT_TRUE(city.AdvanceUntil([&] { return wheel->isCooldown; }, 7));
    const bool granted = city.game()->Wins > wins || city.game()->MaxJumpCount > jumps ||
                         city.game()->MaxJumpHeight >= height + 200;
    EXPECT_TRUE(granted) << "sector " << wheel->lastSectorIndex;
    EXPECT_FALSE(city.IsShown("LuckWheel/Panel/SpinButton"));
    EXPECT_TRUE(city.IsShown("LuckWheel/Panel/Timer"));
    ASSERT_TRUE(city.Click("LuckWheel/Panel/CloseButton"));
    EXPECT_TRUE(city.CanPlay());
    EXPECT_TRUE(city.IsShown("HUD/WinsCounter"));
    EXPECT_FALSE(city.IsShown("HUD/LuckWheelButton/Badge"));
    const std::string countdown = city.TextOf("HUD/LuckWheelButton/Cooldown");
    EXPECT_TRUE(countdown == "05:00" || countdown == "04:59") << countdown;
}

// Trigger volumes of the scene, as boxes in the world.
std::vector<std::pair<GameObject*, Bounds>> Triggers(CityScenario& city) {
    std::vector<std::pair<GameObject*, Bounds>> out;
    for (BoxCollider* box : city->FindObjectsOfType<BoxCollider>())
        if (box->isTrigger) out.emplace_back(&box->gameObject(), box->bounds());
    return out;
}

bool Overlap(const Bounds& a, const Bounds& b, float margin) {
    const Vec3 d = glm::abs(a.center - b.center);
    const Vec3 reach = a.extents + b.extents + Vec3(margin);
    return d.x < reach.x && d.y < reach.y && d.z < reach.z;
}

TEST(BonusScenario, OffersTheWheelAndTheJumpColumnSetOffNothingElse) {
    CityScenario city;
    const auto triggers = Triggers(city);
    const Vec3 spawn = city.playerPosition();
    GameObject* lowest = city.Find("Bonuses/JumpBonuses/JumpBonus (1)");
    ASSERT_NE(lowest, nullptr);
    // The column leads to its tower's roof: the tower's own volumes (its win zone, its
    // climb gauge) are where it is meant to be.
    GameObject* tower = ColumnTower(city, lowest->transform().position());
    ASSERT_NE(tower, nullptr);
    std::vector<std::pair<GameObject*, Bounds>> ours;
    for (BonusReward* o : city->FindObjectsOfType<BonusReward>())
        ours.emplace_back(&o->gameObject(), o->GetComponent<BoxCollider>()->bounds());
    for (GameObject* b : JumpBonuses(city)) ours.emplace_back(b, Bounds(b->transform().position(), Vec3(1)));
    GameObject* stand = city.Find("LuckWheelStand");
    ASSERT_NE(stand, nullptr);
    ours.emplace_back(stand, Bounds(stand->transform().position() + Vec3(0, 2.5f, 0), Vec3(3, 5, 1)));
    GameObject* pack = city.Find("Offers/JumpsPack");
    ASSERT_NE(pack, nullptr);
    ours.emplace_back(pack, pack->GetComponent<BoxCollider>()->bounds());
    for (auto& [mine, box] : ours) {
        SCOPED_TRACE(mine->name);
        EXPECT_FALSE(box.Contains(spawn)) << "the start is inside";
        const bool climbs = mine->parent() == lowest->parent();
        for (auto& [other, volume] : triggers) {
            if (other == mine || (climbs && IsUnder(other, tower))) continue;
            EXPECT_FALSE(Overlap(box, volume, 0.3f)) << "within the player's reach of " << other->name;
        }
    }
    // The player, stood still at the start, sets off nothing of ours.
    city.Advance(2);
    EXPECT_TRUE(city.CanPlay());
    EXPECT_FALSE(city.IsShown("BonusOffer/Panel"));
    EXPECT_FALSE(city.IsShown("InAppOffer/Panel"));
    EXPECT_EQ(JumpBonuses(city).size(), 10u);
}

}  // namespace
}  // namespace sky::test
