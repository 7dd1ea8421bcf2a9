/*
 * Follows a grenade from the floor through pickup, delay, throw and blast to the boss's health,
 * then checks the manager that keeps an area stocked. The fixture puts a boss with a contact
 * sphere at x 10 and parks the player out of reach; Lay drops a grenade aimed at that boss and
 * lets it settle. Some tests let the player's movement start the throw, others call Throw or
 * Explode directly to reach one stage without the earlier ones. The spawning tests reuse the same
 * boss and contact volume.
 */
#include <gtest/gtest.h>

#include "bots/BotHealth.h"
#include "content/HazardTemplates.h"
#include "hazards/GrenadeController.h"
#include "hazards/SpawnGrenadeManager.h"
#include "HazardScene.h"

namespace sky::test {
namespace {

class GrenadeTest : public HazardScene {
protected:
    GrenadeTest() {
        // A hovering target: its health, and a contact volume around it.
        bot = tw->CreateObject("TargetBoss");
        // Landed: its pivot at its feet, its body (and contact volume) above them.
        bot->transform().SetPosition(Vec3(10, 0.5f, 0));
        health = bot->AddComponent<BotHealth>();
        // A child of the boss, so the contact volume follows when a test moves the boss.
        contact = tw->CreateObject("ContactTrigger", bot);
        contact->transform().SetLocalPosition(Vec3(0, 2.5f, 0));
        auto* sphere = contact->AddComponent<SphereCollider>();
        sphere->radius = 2;
        sphere->isTrigger = true;
        health->contactDamageTrigger = contact;
        // The scene starts the player at the origin, where the tests lay their grenades; left
        // there, it would set off the pickup.
        player->transform().SetPosition(Vec3(-20, 0.1f, 0));
        tw.Step();
    }

    GrenadeController* Lay(const Vec3& at) {
        GameObject* g = tw->Instantiate(content::BuildGrenade, at, Quat(1, 0, 0, 0));
        auto* grenade = g->GetComponent<GrenadeController>();
        // Both references are set before the first step, so the grenade has its target before
        // anything can throw it.
        grenade->targetBot = bot;
        grenade->botContactTrigger = contact;
        tw.Step(30);  // settles on the floor
        return grenade;
    }

    GameObject* bot = nullptr;
    GameObject* contact = nullptr;
    BotHealth* health = nullptr;
};

TEST_F(GrenadeTest, TheThrowIsTheBaseImpulseGrownByTheDistanceAlongTheAimPlusTheLift) {
    GrenadeController* g = Lay(Vec3(0, 0.25f, 0));
    // Same height and exactly 10 units away, so the distance that enters the impulse is a round
    // number.
    bot->transform().SetPosition(g->transform().position() + Vec3(10, 0, 0));
    const Vec3 impulse = g->ThrowImpulse();
    const Vec3 aim = glm::normalize(Vec3(10, GrenadeController::kAimHeight, 0));
    // 21.5 is the whole push along the aim at distance 10. The lift of 8 is added to y afterwards
    // and is not scaled by the aim.
    const Vec3 along = aim * 21.5f;
    EXPECT_NEAR(impulse.x, along.x, 1e-3);
    EXPECT_NEAR(impulse.y, along.y + 8, 1e-3);
    EXPECT_NEAR(impulse.z, 0, 1e-3);
}

TEST_F(GrenadeTest, RunningPastAGrenadeThrowsItAtTheBotOnceAndItTakesItsShare) {
    GrenadeController* g = Lay(Vec3(0, 0.25f, 0));
    Ref<GameObject> grenade(&g->gameObject());
    // The player runs through the pickup trigger twice before the throw.
    player->transform().SetPosition(Vec3(-1, 0.1f, 0));
    // Enter, leave and enter again take nine frames, 0.15 s in all, well inside the half second
    // before the throw.
    tw.Step(3);
    player->transform().SetPosition(Vec3(-6, 0.1f, 0));
    tw.Step(3);
    player->transform().SetPosition(Vec3(-1, 0.1f, 0));
    tw.Step(3);
    EXPECT_FALSE(g->hasBeenThrown) << "half a second passes first";
    tw.Advance(2);
    EXPECT_FLOAT_EQ(health->currentHealth, 95) << "one throw, one share of 5";
    EXPECT_EQ(tw.log().Count("GrenadeController: бросок"), 1);
    EXPECT_FALSE(grenade) << "gone once its blast is over";
    EXPECT_FALSE(health->isDead());
}

TEST_F(GrenadeTest, AThrownGrenadeThatLandsOnTheFloorExplodesThereWithoutDamage) {
    GrenadeController* g = Lay(Vec3(0, 0.25f, 0));
    // A feeble throw, well short of the bot.
    g->throwForce = 3;
    g->throwUpwardForce = 2;
    // Without growth by distance the impulse stays at 3 along the aim plus 2 upwards.
    g->distanceMultiplier = 0;
    g->Throw();
    tw.Advance(4);
    EXPECT_FLOAT_EQ(health->currentHealth, 100);
    EXPECT_EQ(tw.log().Count("GrenadeController: взрыв без урона"), 1);
}

TEST_F(GrenadeTest, TheTwentiethGrenadeHitKillsAHundredHealthBoss) {
    // Nineteen hits of 5 take 95 of the 100 health, so the boss must still be alive with 5 left.
    for (int i = 0; i < 19; ++i) {
        GrenadeController* g = Lay(Vec3(0, 0.25f, 0));
        g->hasBeenThrown = true;
        g->Explode(true);
        tw.Step();
    }
    EXPECT_FLOAT_EQ(health->currentHealth, 5);
    EXPECT_FALSE(health->isDead());
    GrenadeController* last = Lay(Vec3(0, 0.25f, 0));
    last->Explode(true);
    // Checked without a step: the death is set by the time Explode returns.
    EXPECT_TRUE(health->isDead());
}

class GrenadeSpawnTest : public GrenadeTest {
protected:
    SpawnGrenadeManager* Spawner() {
        GameObject* g = tw->CreateObject("GrenadeSpawner");
        GameObject* area = tw->CreateObject("Area", g);
        // A scale of 2 gives 20 units, so the area reaches 10 units each way from the spawner. The
        // player at x -20 stays outside it and cannot pick up a grenade.
        area->transform().SetLocalScale(Vec3(2, 1, 2));  // 20 x 20 units
        auto* s = g->AddComponent<SpawnGrenadeManager>();
        s->spawnPlanes.push_back(&area->transform());
        s->grenadePrefab = content::BuildGrenade;
        s->targetBot = bot;
        s->botContactTrigger = contact;
        return s;
    }
};

TEST_F(GrenadeSpawnTest, NoSixthGrenadeAndARefillOneCooldownAfterOneIsGone) {
    SpawnGrenadeManager* s = Spawner();
    tw.Advance(20);
    EXPECT_EQ(s->CountGrenades(), 5);
    tw.Advance(5);
    EXPECT_EQ(s->CountGrenades(), 5) << "never a sixth";
    // Compares each pair once; no two grenades may lie closer than 1.4 units.
    for (size_t i = 0; i < s->activeGrenadePositions.size(); ++i)
        for (size_t j = i + 1; j < s->activeGrenadePositions.size(); ++j)
            EXPECT_GE(glm::length(s->activeGrenadePositions[i] - s->activeGrenadePositions[j]), 1.4f);
    // Child 0 is the Area that Spawner made, so grenades start at index 1.
    GrenadeController* first = s->gameObject().children()[1]->GetComponent<GrenadeController>();
    ASSERT_NE(first, nullptr);
    first->hasBeenThrown = true;
    first->Explode(false);
    Ref<GameObject> gone(&first->gameObject());
    // The cap of 300 frames, five seconds, keeps a blast that never ends from hanging the test.
    for (int i = 0; i < 300 && gone; ++i) {
        EXPECT_EQ(s->CountGrenades(), 5) << "an exploded grenade counts until it is gone";
        tw.Step();
    }
    ASSERT_FALSE(gone) << "the blast ended and took the grenade";
    // The count drops as soon as the grenade is gone; the replacement needs the manager's next
    // frame.
    EXPECT_EQ(s->CountGrenades(), 4);
    tw.Step();
    EXPECT_EQ(s->CountGrenades(), 5) << "the cooldown passed long ago: a new one at once";
}

TEST_F(GrenadeSpawnTest, AManagerWithoutItsPartsLogsAndKeepsRunning) {
    auto* s = tw->CreateObject("Empty")->AddComponent<SpawnGrenadeManager>();
    tw.Step(3);
    EXPECT_TRUE(tw.log().Contains("Не назначен Target Bot для гранат!"));
    EXPECT_TRUE(tw.log().Contains("Не назначен Bot Contact Trigger для гранат!"));
    EXPECT_TRUE(tw.log().Contains("Нет плоскостей для спауна гранат!"));
    EXPECT_EQ(s->CountGrenades(), 0);
}

}  // namespace
}  // namespace sky::test
