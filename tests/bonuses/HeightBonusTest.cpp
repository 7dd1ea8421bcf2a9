// Height bonuses: the weighted draw, the spawner's fill and switches, the look by value
// and the pickups by the player and by bots.
#include <gtest/gtest.h>

#include "bonuses/BonusAnimationUI.h"
#include "bonuses/HeightBonusController.h"
#include "bonuses/HeightBonusSpawnManager.h"
#include "bots/BotController.h"
#include "content/BonusBuilder.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "progression/ProgressionScene.h"

namespace sky::test {
namespace {

// Sets up small scenes around a height bonus manager, or around one placed bonus, and drives them
// by simulated time and hand-sent trigger events. HeightScene wires the manager inside the build
// callback; its tests then enable the manager, advance the clock and count what has appeared.
// Pickup leaves spawning out and holds one bonus with a bot well away from it, so a pickup happens
// just when a test sends it. Scripted random values make the weighted draw repeatable at its
// boundaries.
struct HeightScene {
    ProgressionScene s;
    HeightBonusSpawnManager* manager = nullptr;
    GameObject* container = nullptr;

    // A manager with `surfaces` spawn surfaces: 20 x 20 m boxes, or bare points.
    void Build(int surfaces = 1, bool colliders = true, int max = 50) {
        s.Build([&](ProgressionScene&, World& world) {
            GameObject* g = world.CreateObject("HeightBonuses");
            container = world.CreateObject("BonusContainer", g);
            manager = g->AddComponent<HeightBonusSpawnManager>();
            manager->heightBonusPrefab = content::HeightBonusTemplate();
            manager->maxHeightBonuses = max;
            for (int i = 0; i < surfaces; ++i) {
                GameObject* p = world.CreateObject("Surface" + std::to_string(i));
                // Surfaces lie 40 m apart along x, the first at -60 and the second at -20, so two
                // 20 m boxes leave a 20 m gap and cannot overlap.
                p->transform().SetPosition(Vec3(40.0f * static_cast<float>(i) - 60, 0, 40));
                if (colliders) {
                    auto* box = p->AddComponent<BoxCollider>();
                    box->size = Vec3(20, 0.1f, 20);
                    // Disabled, so the box takes no part in collisions. The manager must still
                    // read it as the extent of the surface: treated as a bare point, each surface
                    // would hold a single bonus and the fill to 12 would fail.
                    box->SetEnabled(false);
                }
                manager->spawnPlanes.emplace_back(&p->transform());
            }
        });
    }
    int Count() { return manager->GetCurrentBonusCount(); }
};

TEST(HeightBonusSpawnManager, TheDefaultWeightsAreScaledWithAWarningAndTheDrawFollowsThem) {
    HeightScene h;
    h.Build();
    EXPECT_TRUE(h.s.w.log().Contains(LogLevel::Warning, "Сумма вероятностей спауна равна 155%"));
    ASSERT_EQ(h.manager->heightProbabilities.size(), 4u);
    // The first weight is 70 of the 155: 70 / 155 = 0.4516, which is 45.16 once the sum is scaled
    // to 100.
    EXPECT_NEAR(h.manager->heightProbabilities[0].second, 45.16f, 0.01f);
    // Draws of [0, 100] in running sums 45.2, 77.4, 93.5, 100.
    const std::pair<float, float> draws[] = {{0, 1}, {0.45f, 1}, {0.46f, 2}, {0.774f, 2}, {0.776f, 3},
                                             {0.93f, 3}, {0.94f, 5}, {1, 5}};
    for (auto [r, metres] : draws) {
        // The scripted fraction is scaled to 100: 0.45 gives 45, within the first sum of 45.16, so
        // 1 m; 0.46 gives 46 and falls into the 2 m share. The pairs straddle each boundary, and 0
        // and 1 pin the two ends.
        h.manager->random.Script({r});
        EXPECT_EQ(h.manager->DrawHeight(), metres) << r;
    }
}

TEST(HeightBonusSpawnManager, WeightsOfAHundredWithinAHundredthAreLeftAlone) {
    HeightScene h;
    h.s.Build([&](ProgressionScene&, World& world) {
        GameObject* g = world.CreateObject("HeightBonuses");
        world.CreateObject("BonusContainer", g);
        h.manager = g->AddComponent<HeightBonusSpawnManager>();
        h.manager->heightBonusPrefab = content::HeightBonusTemplate();
        h.manager->spawnPlanes.emplace_back(&world.CreateObject("Spot")->transform());
        // The four weights add up to 100.005, off by 0.005 and so inside the tolerance. They are
        // assigned after AddComponent, so the check has to run later than that; otherwise it would
        // see the defaults and warn about 155.
        h.manager->oneMetreProbability = 40.005f;
        h.manager->twoMetreProbability = 30;
        h.manager->threeMetreProbability = 20;
        h.manager->fiveMetreProbability = 10;
    });
    EXPECT_FALSE(h.s.w.log().Contains("Сумма вероятностей спауна"));
    EXPECT_FLOAT_EQ(h.manager->oneMetreProbability, 40.005f);
}

TEST(HeightBonusSpawnManager, EnteringFillsToTheLimitATenthOfASecondApartAndLeavingHidesThem) {
    HeightScene h;
    h.Build(2, true, 12);
    EXPECT_FALSE(h.container->activeSelf()) << "off until the player enters its area";
    EXPECT_EQ(h.Count(), 0);
    h.manager->EnableAllBonuses();
    // Five full intervals of 0.1 s fit into 0.55 s. The range of 5 to 7 leaves room for a first
    // bonus that comes at once and for frame timing.
    h.s.w.Advance(0.55);
    EXPECT_GE(h.Count(), 5);
    EXPECT_LE(h.Count(), 7);
    // At 1.55 s in all there is time for more than twelve spawns, so it is the limit that stops
    // the count.
    h.s.w.Advance(1.0);
    EXPECT_EQ(h.Count(), 12);
    for (HeightBonusController* b : h.container->GetComponentsInChildren<HeightBonusController>()) {
        EXPECT_EQ(b->gameObject().name, "HeightBonus");
        EXPECT_EQ(b->gameObject().tag, "HeightBonus");
        EXPECT_EQ(b->spawnManager.Get(), h.manager);
        EXPECT_FLOAT_EQ(b->transform().position().y, 1) << "a metre above its surface";
    }
    h.manager->DisableAllBonuses();
    EXPECT_FALSE(h.container->activeSelf());
    EXPECT_EQ(h.Count(), 12) << "hidden, not removed";
}

TEST(HeightBonusSpawnManager, ASurfaceWithoutAColliderHoldsOneBonusAtItsOwnPlace) {
    HeightScene h;
    h.Build(1, false, 5);
    h.manager->EnableAllBonuses();
    // Long enough for the five bonuses the limit allows, so a count of one comes from the refused
    // places and not from a lack of time.
    h.s.w.Advance(1.0);
    EXPECT_EQ(h.Count(), 1) << "a second one there fails the distance test";
    auto* only = h.container->GetComponentInChildren<HeightBonusController>();
    // The surface stands at (-60, 0, 40) and the bonus a metre above it. The comparison is exact
    // because no random offset applies without an area to draw from.
    EXPECT_EQ(only->transform().position(), Vec3(-60, 1, 40));
    EXPECT_TRUE(h.s.w.log().Contains(LogLevel::Error, "Surface0"));
}

TEST(HeightBonusSpawnManager, WithoutItsContainerItSaysSoAndStaysInert) {
    ProgressionScene s;
    HeightBonusSpawnManager* manager = nullptr;
    s.Build([&](ProgressionScene&, World& world) {
        manager = world.CreateObject("HeightBonuses")->AddComponent<HeightBonusSpawnManager>();
        manager->heightBonusPrefab = content::HeightBonusTemplate();
        manager->spawnPlanes.emplace_back(&world.CreateObject("Spot")->transform());
    });
    // Enabling has to be harmless in this state: with no container to fill, a second of simulated
    // time leaves the count at zero.
    manager->EnableAllBonuses();
    s.w.Advance(1.0);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "HeightBonusSpawnManager: Не найден BonusContainer"));
    EXPECT_EQ(manager->GetCurrentBonusCount(), 0);
}

TEST(HeightBonusController, EachValueHasItsSizeAndColour) {
    struct Case {
        float metres, scale;
        Color color;
    };
    // The last row, 7, is a value with no look of its own: it shares the 4.2 size of 10 m but
    // stays white.
    const Case cases[] = {{1, 2, {0.3f, 0.7f, 1, 1}},    {2, 2.5f, {1, 0.92f, 0.016f, 1}}, {3, 3, {0.8f, 0.27f, 0.9f, 1}},
                          {5, 3.5f, {1, 0.5f, 0, 1}},    {10, 4.2f, {1, 0, 0, 1}},         {7, 4.2f, {1, 1, 1, 1}}};
    for (const Case& c : cases) {
        const auto look = HeightBonusController::AppearanceFor(c.metres);
        EXPECT_FLOAT_EQ(look.scale, c.scale) << c.metres;
        EXPECT_EQ(look.color, c.color) << c.metres;
    }
}

// A hand-placed bonus by the player's start and a bot beside the scene.
struct Pickup {
    ProgressionScene s;
    HeightBonusController* bonus = nullptr;
    HeightBonusSpawnManager* manager = nullptr;
    GameObject* bot = nullptr;

    explicit Pickup(float metres = 3, bool withManager = true) {
        s.Build([&](ProgressionScene&, World& world) {
            // This manager gets no template and no surfaces. It is there for the bonus to refer
            // to, and leaving it out gives the hand-placed case.
            if (withManager) {
                GameObject* m = world.CreateObject("HeightBonuses");
                world.CreateObject("BonusContainer", m);
                manager = m->AddComponent<HeightBonusSpawnManager>();
            }
            bonus = content::AddHeightBonus(world, nullptr, "HeightBonus (1)", Vec3(5, 1, 5), metres);
            if (manager) bonus->spawnManager = manager;
            bot = world.CreateObject("Bot");
            bot->tag = "Bot";
            // About 35 m from the bonus at (5, 1, 5), so the two cannot touch by themselves and
            // the bot's pickup happens when a test sends the event.
            bot->transform().SetPosition(Vec3(-30, 0, 0));
            bot->AddComponent<BotController>();
            bot->AddComponent<SphereCollider>()->isTrigger = true;
        });
    }
};

TEST(HeightBonusController, ThePlayerGainsItsValueInHeightUnitsOnceAndItsColourFliesToTheCounter) {
    Pickup p(3);
    const float before = p.s.gm->MaxJumpHeight;
    // A Ref turns false once its object is destroyed, so the removal can be checked later without
    // reading through a dead pointer.
    Ref<GameObject> bonus(&p.bonus->gameObject());
    EXPECT_FLOAT_EQ(p.bonus->transform().localScale().x, 3);
    p.s.Enter(*p.bonus);
    p.s.Enter(*p.bonus);  // a second collider in the same frame
    // One metre is 100 height units, so 3 m add 300. Were the second touch counted as well, the
    // gain would be 600.
    EXPECT_FLOAT_EQ(p.s.gm->MaxJumpHeight, before + 300);
    EXPECT_EQ(p.s.audio->lastCommonSound, "HeightBonus");
    auto* flyIn = p.s.w->FindObjectOfType<BonusAnimationUI>();
    ASSERT_NE(flyIn, nullptr);
    EXPECT_EQ(flyIn->pulseColor, Color(0.8f, 0.27f, 0.9f, 1)) << "the purple of 3 m";
    EXPECT_EQ(flyIn->gameObject().parent(), p.s.hud);
    // The object is still there for both touches, so it is the collected state that has to stop
    // the second one; its removal is checked after a frame.
    p.s.w.Step();
    EXPECT_FALSE(bonus);
}

TEST(HeightBonusController, ABotTakesTheValueInMetresAndThePlayerGetsNothing) {
    Pickup p(3);
    const float before = p.s.gm->MaxJumpHeight;
    Ref<GameObject> bonus(&p.bonus->gameObject());
    // Enter stands for the player, so the bot's own collider is sent through the world's trigger
    // event instead.
    p.s.w->SendTriggerEnter(p.bonus->gameObject(), *p.bot->GetComponent<SphereCollider>());
    p.s.w.Step();
    EXPECT_FALSE(bonus) << "gone for the player too";
    EXPECT_FLOAT_EQ(p.s.gm->MaxJumpHeight, before);
    EXPECT_EQ(p.s.w->FindObjectOfType<BonusAnimationUI>(), nullptr);
}

TEST(HeightBonusController, OthersAreIgnoredAndABonusPlacedByHandSaysItHasNoManager) {
    Pickup p(10, false);
    GameObject* stranger = p.s.w->CreateObject("Crate");
    auto* ball = stranger->AddComponent<SphereCollider>();
    p.s.w->SendTriggerEnter(p.bonus->gameObject(), *ball);
    // A touch that is refused must not mark the bonus as collected, or the player's touch below
    // would gain nothing.
    EXPECT_FALSE(p.bonus->isCollected);
    const float before = p.s.gm->MaxJumpHeight;
    p.s.Enter(*p.bonus);
    // The missing manager costs a warning and nothing else: the 10 m are still granted, as 1000
    // units.
    EXPECT_FLOAT_EQ(p.s.gm->MaxJumpHeight, before + 1000);
    EXPECT_TRUE(p.s.w.log().Contains(LogLevel::Warning, "нет менеджера спауна"));
}

}  // namespace
}  // namespace sky::test
