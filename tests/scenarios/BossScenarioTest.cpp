/*
 * Plays the rooftop boss arena in the city scene: where it stands, a turret's kill on the way up,
 * and the fight to its end. The fight is a loop run once a frame: take the nearest unused grenade
 * as the target, collect the marked landing spots, let the steering choose one movement key, then
 * step the city. The roof's bounds, read from the flight zone, place the player and keep the
 * steering off the edge. Deaths are judged against a count read earlier in the same test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bots/BotHealth.h"
#include "bots/BotSpawnManager.h"
#include "bots/FlyingBotBehavior.h"
#include "hazards/GrenadeController.h"
#include "hazards/GunMachineController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "player/PlayerInputManager.h"
#include "progression/GameWinController.h"
#include "progression/PortalController.h"
#include "progression/RebirthController.h"
#include "progression/WinController.h"
#include "progression/WinController1.h"
#include "save/GameDeathController.h"
#include "save/GameLoadPoint.h"
#include "save/GameSavePoint.h"
#include "save/GameSaveManager.h"
#include "scenarios/CityScenario.h"

namespace sky::test {
namespace {

FlyingBotBehavior* Boss(CityScenario& city) { return city->FindObjectOfType<FlyingBotBehavior>(); }

// The walkable roof of the arena's tower: the flight volume stands on it.
Bounds Roof(CityScenario& city) {
    GameObject* zone = city->Find("BossArena/FlightZone");
    const auto* box = zone ? zone->GetComponent<BoxCollider>() : nullptr;
    // Without the zone the result is an empty box at the origin, which fails the callers' checks
    // on the roof's height or width.
    if (!box) return Bounds(Vec3(0), Vec3(0));
    const Vec3 c = zone->transform().position(), s = box->size;
    // Both corners take the volume's underside as their y, so the box is flat and max().y is the
    // roof's surface: a zone centred at y 110 and 20 high gives 100. The size is used as it
    // stands, so the zone must be unscaled and unrotated, its collider centred on it.
    return Bounds::FromMinMax(Vec3(c.x - s.x / 2, c.y - s.y / 2, c.z - s.z / 2), Vec3(c.x + s.x / 2, c.y - s.y / 2, c.z + s.z / 2));
}

// Where a player stands on a balcony of the climb, in the turret's line of fire.
Vec3 OnBalcony(CityScenario& city, int number) {
    GameObject* floor = city->Find("BossArena/Balcony (" + std::to_string(number) + ")/Floor");
    if (!floor) {
        // Marks the test failed but does not leave the function: the fatal ASSERT macros only work
        // where nothing is returned, so a dummy position follows.
        ADD_FAILURE() << "no balcony " << number;
        return Vec3(0);
    }
    return floor->transform().position() + Vec3(1.5f, 0.3f, 0);
}

TEST(BossScenario, TheArenaAndItsBalconiesStandClearOfEverythingElseOfTheClimb) {
    CityScenario city;
    FlyingBotBehavior* boss = Boss(city);
    ASSERT_NE(boss, nullptr);
    EXPECT_NE(boss->gameObject().name.find("Boss"), std::string::npos) << "its defeat must open the screen";
    const Bounds top = Roof(city);
    // The tower from above the street to above the roof, balconies and all.
    const Bounds roof = Bounds::FromMinMax(Vec3(top.min().x - 10, 3, top.min().z - 15),
                                           Vec3(top.max().x + 10, top.max().y + 30, top.max().z + 10));
    // Only an object's position is tested, not the reach of its collider.
    const auto inside = [&](const Component* c) {
        const Vec3 p = c->transform().position();
        return roof.Contains(p);
    };
    for (const Component* c : city->FindObjectsOfType<GameSavePoint>(true)) EXPECT_FALSE(inside(c)) << c->gameObject().name;
    for (const Component* c : city->FindObjectsOfType<GameLoadPoint>(true)) EXPECT_FALSE(inside(c)) << c->gameObject().name;
    for (const Component* c : city->FindObjectsOfType<WinController>(true)) EXPECT_FALSE(inside(c)) << c->gameObject().name;
    for (const Component* c : city->FindObjectsOfType<WinController1>(true)) EXPECT_FALSE(inside(c)) << c->gameObject().name;
    for (const Component* c : city->FindObjectsOfType<PortalController>(true)) EXPECT_FALSE(inside(c)) << c->gameObject().name;
    for (const Component* c : city->FindObjectsOfType<RebirthController>(true)) EXPECT_FALSE(inside(c)) << c->gameObject().name;
    for (const Component* c : city->FindObjectsOfType<BotSpawnManager>(true)) EXPECT_FALSE(inside(c)) << c->gameObject().name;
    // Far above the start, where nothing of it reaches the first steps.
    EXPECT_GT(top.center.y, 100.0f);
    // Height is left out here: a centre at x 120, z 100 is about 156 from the origin and passes.
    EXPECT_GT(glm::length(Vec2(top.center.x, top.center.z)), 150.0f);
    // The count is static, so only its change during this test means anything.
    const int deaths = CityScenario::DeathCount();
    city.Advance(10);
    EXPECT_EQ(Boss(city)->currentState, FlyingBotBehavior::BotState::Idle) << "it waits for the player";
    EXPECT_FALSE(city.IsShown("BossHealthBar"));
    EXPECT_TRUE(city.CanPlay());
    EXPECT_EQ(CityScenario::DeathCount(), deaths) << "no shot reaches the start";
}

TEST(BossScenario, AGunMachinesHitOnABalconyIsOneDeathAndTheRespawnBringsThePlayerBack) {
    CityScenario city;
    city.TouchFirstSaveCube();
    ASSERT_FALSE(city->FindObjectsOfType<GunMachineController>().empty());
    city.Teleport(OnBalcony(city, 1));
    // One frame passes before the count is read, so a death set off by the teleport itself belongs
    // to the baseline.
    city.Step();
    const int before = CityScenario::DeathCount();
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("DeathOverlay"); }, 6)) << "the turret never hit";
    EXPECT_EQ(CityScenario::DeathCount(), before + 1);
    EXPECT_FALSE(city.input()->controlsEnabled);
    city.Advance(5);  // the turret keeps firing at the frozen player: no second death
    EXPECT_EQ(CityScenario::DeathCount(), before + 1);
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("RespawnButton"); }, 3));
    ASSERT_TRUE(city.Click("RespawnButton"));
    city.Step(5);
    EXPECT_FALSE(city.IsShown("DeathOverlay"));
    EXPECT_TRUE(city.CanPlay());
    EXPECT_LT(glm::length(city.playerPosition() - city.Find("SaveCube (1)")->transform().position()), 3.0f);
    city.Advance(5);
    EXPECT_EQ(CityScenario::DeathCount(), before + 1) << "back at the checkpoint, out of the line of fire";
}

// Holds the movement key that takes the player towards `to`, as the camera sees it,
// keeping away from where bombs are marked to land and from the roof's edge.
class Steering {
public:
    // Keeps a reference to the city, which must outlive this object, and its own copy of the roof.
    Steering(CityScenario& city, const Bounds& roof) : city_(city), roof_(roof) {}
    // A failed ASSERT in the fight returns at once; the key is still let go here, while the city
    // declared before the steering is alive.
    ~Steering() { Release(); }
    // Scores each of the four keys by the spot 2 m along its direction and holds the best one.
    // Call it before every step, since the camera, the player and the marks all move.
    void Towards(const Vec3& to, const std::vector<Vec3>& marks) {
        const Camera* cam = Camera::main();
        Vec3 f = cam ? cam->transform().forward() : Vec3(0, 0, 1);
        f.y = 0;
        // Needs a camera that does not look straight down, or nothing is left to normalize once y
        // is zeroed.
        f = glm::normalize(f);
        // A quarter turn on the ground: forward (0, 0, 1) gives right (1, 0, 0).
        const Vec3 right(f.z, 0, -f.x);
        const Vec3 at = city_.playerPosition();
        const std::pair<const char*, Vec3> keys[] = {{"w", f}, {"s", -f}, {"d", right}, {"a", -right}};
        std::string best = "w";
        float bestScore = -1e9f;
        for (const auto& [key, dir] : keys) {
            const Vec3 next = at + dir * 2.0f;
            float score = -glm::length(Vec2(to.x - next.x, to.z - next.z));
            for (const Vec3& m : marks) {
                const float d = glm::length(Vec2(m.x - next.x, m.z - next.z));
                // Two keys differ by at most 4 in distance to the target, so a mark 3 m from the
                // spot, costing 10, outweighs any gain. Costs of several marks add up.
                if (d < 4) score -= (4 - d) * 10;
            }
            const float margin = std::min(std::min(next.x - roof_.min().x, roof_.max().x - next.x),
                                          std::min(next.z - roof_.min().z, roof_.max().z - next.z));
            // Ten times the weight of a bomb: 1 m from the edge costs 100, and 1 m beyond it,
            // where the margin is negative, 300.
            if (margin < 2) score -= (2 - margin) * 100;
            if (score > bestScore) {
                bestScore = score;
                best = key;
            }
        }
        // The same choice leaves the key down without a break.
        if (best == held_) return;
        Release();
        city_.tw().input().HoldKey(best);
        held_ = best;
    }
    // Harmless to call twice, as an empty held_ means no key is down.
    void Release() {
        if (held_.empty()) return;
        city_.tw().input().ReleaseKey(held_);
        held_.clear();
    }

private:
    CityScenario& city_;
    Bounds roof_;
    std::string held_;
};

// Where the bombs in the air are marked to land.
std::vector<Vec3> BombMarks(CityScenario& city) {
    std::vector<Vec3> marks;
    // Markers are recognised by object name alone, so renaming them would blind the steering.
    city->ForEachObject([&](GameObject& g) {
        if (g.name == "BombMarker") marks.push_back(g.transform().position());
    });
    return marks;
}

// The nearest grenade still lying on the roof.
const GrenadeController* NearestGrenade(CityScenario& city) {
    // Stays null when no grenade is left to pick up; the fight then heads for the roof's centre.
    const GrenadeController* best = nullptr;
    float bestDistance = 1e9f;
    for (const GrenadeController* g : city->FindObjectsOfType<GrenadeController>()) {
        if (g->hasBeenThrown || g->hasExploded) continue;
        const float d = glm::length(g->transform().position() - city.playerPosition());
        if (d < bestDistance) {
            bestDistance = d;
            best = g;
        }
    }
    return best;
}

// On a few seeds: where grenades lie and the boss lands changes, the fight does not.
class BossFight : public ::testing::TestWithParam<uint64_t> {};

TEST_P(BossFight, ThePlayerDodgesTheBombsAndBeatsTheBossWithGrenadesToTheLocationCompleteScreen) {
    CityScenario::Options options;
    options.seed = GetParam();
    CityScenario city(options);
    city.TouchFirstSaveCube();
    const Bounds roof = Roof(city);
    // Also stops the test when the flight zone was not found.
    ASSERT_GT(roof.size().x, 10.0f);
    // Up on the roof, at the edge nearest the start: the climb's end.
    city.Teleport(Vec3(roof.center.x, roof.max().y + 0.2f, roof.min().z + 3));
    city.Step(2);
    const int deaths = CityScenario::DeathCount();
    BotHealth* health = Boss(city)->GetComponent<BotHealth>();
    // The boss can be destroyed during a step, so the loop tests this reference before each use.
    Ref<BotHealth> bossHealth(health);
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("BossHealthBar"); }, 5)) << "the chase shows the bar";
    EXPECT_EQ(city.TextOf("HUD/BossHealthBar/Bar/Percent"), "100%");

    Steering steer(city, roof);
    float lowest = 1e9f;
    bool sawBombs = false;
    // Unscaled time, so slow motion cannot stretch the limit.
    const double end = city->time.unscaledTime + 150;
    while (bossHealth && bossHealth->IsAlive() && city->time.unscaledTime < end) {
        const GrenadeController* g = NearestGrenade(city);
        Vec3 target = g ? g->transform().position() : roof.center;
        // Never towards the edge: a target off the middle of the roof is pulled in.
        target.x = std::clamp(target.x, roof.min().x + 3, roof.max().x - 3);
        // The 3 m inset keeps targets clear of the 2 m strip the steering penalises; with an edge
        // at 100, a grenade at 101 is approached as 103. Clamping needs a roof at least 6 m
        // across.
        target.z = std::clamp(target.z, roof.min().z + 3, roof.max().z - 3);
        const std::vector<Vec3> marks = BombMarks(city);
        sawBombs |= !marks.empty();
        steer.Towards(target, marks);
        city.Step();
        lowest = std::min(lowest, city.playerPosition().y);
        // Checked every frame, so the fight ends at the first death and reports its time.
        ASSERT_EQ(CityScenario::DeathCount(), deaths) << "a bomb hit the player at " << city->time.unscaledTime;
    }
    steer.Release();
    // The message reads the health only on failure, when the reference is known to be set.
    ASSERT_FALSE(bossHealth && bossHealth->IsAlive()) << "health left: " << bossHealth->currentHealth;
    // Ten shares of its health: grenades, and a touch or two where it landed by the player.
    EXPECT_GE(city.tw().log().Count("GrenadeController: взрыв на боте"), 6) << "grenades did most of it";
    EXPECT_TRUE(sawBombs) << "the boss bombed";
    // The minimum over all frames, so a single fall counts even if the player got back up.
    EXPECT_GT(lowest, roof.max().y - 1) << "the player stayed on the roof";
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.IsShown("LocationComplete"); }, 3));
    EXPECT_FALSE(city.IsShown("BossHealthBar"));
    GameWinController* win = GameWinController::Instance();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->isShown());
    city.Advance(5);  // two seconds of the screen's slow motion
    EXPECT_FALSE(city->Find("BossArena/FlyingBoss")) << "the boss is gone";
    EXPECT_FALSE(city->Find("BossArena/WarningLights")) << "its warning lights went with it";
    EXPECT_TRUE(city->Find("BossArena/VictoryLight")) << "and the roof lit up";
}

// Each value becomes the city's seed and runs as a test of its own.
INSTANTIATE_TEST_SUITE_P(Seeds, BossFight, ::testing::Values(12345u, 7u, 2024u, 99u, 31337u));

}  // namespace
}  // namespace sky::test
