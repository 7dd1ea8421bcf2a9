/*
 * Checks how damage, healing and a full restore change the player's health, and what follows from
 * that: the text label, the change and death events, the controller's enabled state, the death
 * sound and the short-lived effects. Each test builds a small scene with just these parts, acts on
 * the health component directly and reads the recorded events and the label. Only the effects test
 * needs further world steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

struct HealthScene {
    test::TestWorld w;
    PlayerHealth* health = nullptr;
    PlayerController* controller = nullptr;
    Text* label = nullptr;
    std::vector<float> changes;
    int deaths = 0;

    HealthScene() {
        w.Load([this](World& world) {
            World::ConstructionScope scope(world);
            world.CreateObject("AudioManager")->AddComponent<AudioManager>();
            GameObject* player = world.CreateObject("Player");
            player->tag = "Player";
            controller = player->AddComponent<PlayerController>();
            health = player->AddComponent<PlayerHealth>();
            label = world.CreateObject("HealthText")->AddComponent<Text>();
            health->healthText = label;
            health->damageEffectPrefab = [](World& wo, GameObject* parent) { return wo.CreateObject("Hit", parent); };
            health->deathEffectPrefab = [](World& wo, GameObject* parent) { return wo.CreateObject("Gone", parent); };
        });
        // The step comes before the subscriptions, so anything reported at startup stays out of
        // changes and deaths, whose exact counts the overkill test relies on.
        w.Step();
        health->OnHealthChanged.Subscribe([this](float v) { changes.push_back(v); });
        health->OnPlayerDeath.Subscribe([this] { ++deaths; });
    }
};

TEST(PlayerHealth, StartsFullAndShowsIt) {
    HealthScene s;
    EXPECT_FLOAT_EQ(s.health->currentHealth, 100);
    EXPECT_EQ(s.label->text, "100");
    EXPECT_FLOAT_EQ(s.health->GetHealthPercentage(), 1);
    EXPECT_TRUE(s.health->IsAlive());
}

// 100 - 150 leaves -50: listeners receive that raw value, while the stored health and the label
// stop at 0.
TEST(PlayerHealth, AnOverkillReportsTheUnclampedValueAndDiesOnce) {
    HealthScene s;
    EXPECT_TRUE(s.health->TakeDamage(150));
    EXPECT_FLOAT_EQ(s.health->currentHealth, 0);
    EXPECT_EQ(s.label->text, "0");
    ASSERT_EQ(s.changes.size(), 1u);
    EXPECT_FLOAT_EQ(s.changes[0], -50);
    EXPECT_EQ(s.deaths, 1);
    EXPECT_TRUE(s.health->isDead());
    EXPECT_FALSE(s.controller->enabled()) << "no movement and no jumps while dead";
    ASSERT_NE(AudioManager::Instance(), nullptr);
    EXPECT_EQ(AudioManager::Instance()->lastCommonSound, "PlayerDeath");

    // A hit on a dead player is refused: it returns false and raises neither event, so the death
    // is reported only once.
    EXPECT_FALSE(s.health->TakeDamage(10));
    EXPECT_EQ(s.changes.size(), 1u);
    EXPECT_EQ(s.deaths, 1);
}

TEST(PlayerHealth, HealingAfterDeathDoesNothingAndAFullRestoreRevives) {
    HealthScene s;
    s.health->TakeDamage(100);
    // Healing can't undo a death; RestoreFullHealth is the way back, and it also enables the
    // controller again.
    s.health->Heal(40);
    EXPECT_FLOAT_EQ(s.health->currentHealth, 0);
    s.health->RestoreFullHealth();
    EXPECT_FALSE(s.health->isDead());
    EXPECT_TRUE(s.health->IsAlive());
    EXPECT_TRUE(s.controller->enabled());
    EXPECT_EQ(s.label->text, "100");
    EXPECT_FLOAT_EQ(s.changes.back(), 100);
}

TEST(PlayerHealth, HealingStopsAtFullAndTheLabelRoundsHalvesToEven) {
    struct Case {
        float damage, heal;
        const char* shown;
    };
    // 2.5 left shows "2" and 3.5 shows "4", since halves go to the even neighbour; both are exact
    // in binary, so they are true halves. 70 + 50 is capped at 100.
    const Case cases[] = {{97.5f, 0, "2"}, {96.5f, 0, "4"}, {30, 50, "100"}, {30, 10, "80"}};
    for (const Case& c : cases) {
        HealthScene s;
        s.health->TakeDamage(c.damage);
        if (c.heal > 0) s.health->Heal(c.heal);
        EXPECT_EQ(s.label->text, c.shown) << c.damage << " then +" << c.heal;
    }
}

TEST(PlayerHealth, EffectsAppearAtThePlayerAndGoAfterTwoSeconds) {
    HealthScene s;
    s.health->transform().SetPosition(Vec3(3, 4, 5));
    // One lethal hit spawns both effects. The player is moved first, so a match with (3, 4, 5)
    // can't come from an effect left at the origin.
    s.health->TakeDamage(100);
    s.w.Step();
    GameObject* hit = s.w->Find("Hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->transform().position(), Vec3(3, 4, 5));
    ASSERT_NE(s.w->Find("Gone"), nullptr);
    s.w.Advance(2.1);
    EXPECT_EQ(s.w->Find("Hit"), nullptr);
    EXPECT_EQ(s.w->Find("Gone"), nullptr);
}

}  // namespace
}  // namespace sky
