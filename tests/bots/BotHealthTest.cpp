/*
 * Damage, healing, death and the health bar are checked here on a bare bot in a small world whose
 * frames last 0.1 s. The shared fixture makes an audio manager and a tagged player, and Bot() adds
 * a bot and runs one frame so that it has started. The tests then call the damage and trigger
 * handlers directly, so no collision has to be simulated, and advance the clock where a cooldown
 * or a delay counts. A second fixture adds a bar that listens to the bot's health event.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/AudioManager.h"
#include "bots/BotHealth.h"
#include "bots/BotProgressBarController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progression/GameWinController.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

class BotHealthTest : public ::testing::Test {
protected:
    // Frames of 0.1 s are coarse, so checks around a time limit keep at least that much distance
    // from it.
    TestWorld tw{0.1};
    AudioManager* audio = nullptr;
    GameObject* player = nullptr;
    BoxCollider* playerCollider = nullptr;

    BotHealthTest() {
        audio = tw->CreateObject("AudioManager")->AddComponent<AudioManager>();
        player = tw->CreateObject("Player");
        player->tag = "Player";
        playerCollider = player->AddComponent<BoxCollider>();
    }

    // With contact set, the bot gets a child volume as its damage trigger. The volume and the flag
    // are assigned before the step, so the bot's first frame already sees them.
    BotHealth* Bot(const char* name = "GroundBot", bool contact = false) {
        GameObject* bot = tw->CreateObject(name);
        bot->tag = "Bot";
        auto* h = bot->AddComponent<BotHealth>();
        if (contact) {
            GameObject* volume = tw->CreateObject("Contact", bot);
            volume->AddComponent<BoxCollider>();
            h->contactDamageTrigger = volume;
            h->damageOnPlayerContact = true;
        }
        tw.Step();
        return h;
    }
};

TEST_F(BotHealthTest, AHitPastZeroReportsTheRawValueThenDiesOnce) {
    BotHealth* h = Bot();
    std::vector<float> changes;
    int deaths = 0;
    h->OnHealthChanged.Subscribe([&](float v) { changes.push_back(v); });
    h->OnBotDeath.Subscribe([&] { ++deaths; });
    // 20 - 30 = -10 is what listeners receive, while the stored health ends at 0. Code that reads
    // the event must cope with negative values.
    h->currentHealth = 20;
    EXPECT_TRUE(h->TakeDamage(30));
    EXPECT_EQ(changes, std::vector<float>{-10});
    EXPECT_EQ(h->currentHealth, 0);
    EXPECT_TRUE(h->isDead());
    EXPECT_FALSE(h->IsAlive());
    EXPECT_FALSE(h->TakeDamage(30)) << "a dead bot takes no more hits";
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(audio->lastCommonSound, "BotDeath");
    GameObject* bot = &h->gameObject();
    // The reference turns false once the object is destroyed, which a plain pointer could not
    // show.
    Ref<GameObject> ref(bot);
    // 1.9 s and then 2.2 s after the death lie on both sides of the two-second delay, each by at
    // least one frame.
    tw.Advance(1.9);
    EXPECT_TRUE(ref) << "the corpse stays two seconds";
    tw.Advance(0.3);
    EXPECT_FALSE(ref);
}

TEST_F(BotHealthTest, ContactHitsHonourTheirCooldown) {
    BotHealth* h = Bot("GroundBot", true);
    EXPECT_TRUE(h->contactDamageTrigger->GetComponent<BoxCollider>()->isTrigger) << "the volume becomes a trigger";
    tw.Advance(1.5);  // past the cooldown counted from the start
    h->OnTriggerEnter(*playerCollider);
    EXPECT_FLOAT_EQ(h->currentHealth, 95);
    // The second contact comes 0.9 s after the first hit and is ignored. The third comes 1.1 s
    // after it, past the one-second cooldown, and takes another 5: 95 becomes 90.
    tw.Advance(0.9);
    h->OnTriggerStay(*playerCollider);
    EXPECT_FLOAT_EQ(h->currentHealth, 95) << "0.9 s later the contact counts nothing";
    tw.Advance(0.2);
    h->OnTriggerStay(*playerCollider);
    EXPECT_FLOAT_EQ(h->currentHealth, 90);
    // The result is true just for the hit that kills, so a bot that goes from 90 to 85 returns
    // false.
    EXPECT_FALSE(h->TakeDamage(h->HitDamage())) << "a grenade hit is not held back by the contact cooldown";
    EXPECT_FLOAT_EQ(h->currentHealth, 85);
}

TEST_F(BotHealthTest, OnlyThePlayerHurtsAndOnlyWhenContactDamageIsOn) {
    BotHealth* h = Bot("GroundBot", true);
    tw.Advance(1.5);
    // The crate lacks the player's tag. Had its contact counted, health would read 95.
    GameObject* other = tw->CreateObject("Crate");
    auto* crate = other->AddComponent<BoxCollider>();
    h->OnTriggerEnter(*crate);
    EXPECT_FLOAT_EQ(h->currentHealth, 100);
    h->damageOnPlayerContact = false;
    h->OnTriggerEnter(*playerCollider);
    EXPECT_FLOAT_EQ(h->currentHealth, 100);
}

// Each contact takes 5, so 100 health lasts 20 hits. The limit of 30 ends the loop if the bot
// fails to die.
TEST_F(BotHealthTest, TwentyContactHitsKillAHundredHealthBot) {
    BotHealth* h = Bot("GroundBot", true);
    int hits = 0;
    while (!h->isDead() && hits < 30) {
        // Slightly longer than the cooldown, so that no call is swallowed by it.
        tw.Advance(1.05);
        h->OnTriggerStay(*playerCollider);
        ++hits;
    }
    EXPECT_EQ(hits, 20);
}

// The names show that the boss is recognised by a part of its name, in any letter case: both
// FlyingBoss and bigBOSS_2 count, GroundBot does not.
struct BossCase {
    const char* name;
    bool opensVictory;
};
class BotBossDeath : public BotHealthTest, public ::testing::WithParamInterface<BossCase> {};

TEST_P(BotBossDeath, ABossDefeatOpensTheVictoryScreen) {
    GameObject* screen = tw->CreateObject("Victory");
    // Hidden first, so that an active screen afterwards can come from the death alone.
    screen->SetActive(false);
    auto* win = tw->CreateObject("GameWinController")->AddComponent<GameWinController>();
    win->winScreenUI = screen;
    BotHealth* h = Bot(GetParam().name);
    h->Die();
    EXPECT_EQ(screen->activeSelf(), GetParam().opensVictory) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, BotBossDeath,
                         ::testing::Values(BossCase{"FlyingBoss", true}, BossCase{"bigBOSS_2", true},
                                           BossCase{"GroundBot", false}));

// 100 - 40 + 100 would be 160, but healing stops at 100. After a deadly hit Heal changes nothing,
// and RestoreFullHealth is the way back to life.
TEST_F(BotHealthTest, HealStopsAtTheMaximumAndRestoreBringsTheDeadBack) {
    BotHealth* h = Bot();
    h->TakeDamage(40);
    h->Heal(100);
    EXPECT_FLOAT_EQ(h->currentHealth, 100);
    h->TakeDamage(200);
    h->Heal(10);
    EXPECT_EQ(h->currentHealth, 0) << "the dead are not healed";
    h->RestoreFullHealth();
    EXPECT_FALSE(h->isDead());
    EXPECT_FLOAT_EQ(h->currentHealth, 100);
}

TEST_F(BotHealthTest, AZeroMaximumGivesAZeroShare) {
    BotHealth* h = Bot();
    // Current health is still 100, so an unguarded division by the maximum would not give a usable
    // share.
    h->maxHealth = 0;
    EXPECT_EQ(h->GetHealthPercentage(), 0.0f);
}

// ---------------------------------------------------------------- the health bar

class BotBarTest : public BotHealthTest {
protected:
    BotProgressBarController* bar = nullptr;
    Slider* slider = nullptr;
    Text* label = nullptr;
    GameObject* ui = nullptr;

    BotBarTest() {
        World::ConstructionScope scope(tw.world());  // wakes once its fields are set, as in a scene
        GameObject* g = tw->CreateObject("BotProgressBar");
        // The part that gets hidden is a child of the controller's object, so hiding the bar
        // leaves the controller itself active.
        ui = tw->CreateObject("Bar", g);
        slider = tw->CreateObject("Slider", ui)->AddComponent<Slider>();
        label = tw->CreateObject("Percent", ui)->AddComponent<Text>();
        bar = g->AddComponent<BotProgressBarController>();
        bar->progressSlider = slider;
        bar->progressUI = ui;
        bar->healthPercentText = label;
    }
};

TEST_F(BotBarTest, FollowsOneBotAndHidesWithoutOne) {
    tw.Step();
    EXPECT_FALSE(bar->IsProgressUIActive());
    BotHealth* h = Bot();
    bar->SetActiveBot(h);
    EXPECT_TRUE(bar->IsProgressUIActive());
    // 100 - 62.5 leaves 37.5, shown as 38. Rounding halves upwards would give that too; the next
    // hit, down to 12.5, tells the two apart, since it would then show 13 instead of 12.
    h->TakeDamage(62.5f);
    EXPECT_FLOAT_EQ(slider->value(), 37.5f);
    EXPECT_EQ(label->text, "38%");
    h->TakeDamage(25);
    EXPECT_EQ(label->text, "12%") << "12.5 rounds to the even neighbour";
    bar->SetActiveBot(nullptr);
    EXPECT_FALSE(bar->IsProgressUIActive());
    // Health falls to 7.5 here, so a bar still listening would change its label.
    h->TakeDamage(5);
    EXPECT_EQ(label->text, "12%") << "a forgotten bot no longer moves the bar";
}

TEST_F(BotBarTest, AHitPastZeroShowsZeroPercent) {
    BotHealth* h = Bot();
    bar->SetActiveBot(h);
    // Starts at a value the hit cannot report, so an event that never fires is noticed.
    float reported = 1;
    h->OnHealthChanged.Subscribe([&](float v) { reported = v; });
    h->currentHealth = 20;
    h->TakeDamage(30);
    EXPECT_EQ(reported, -10) << "the event keeps its value";
    EXPECT_EQ(label->text, "0%");
    EXPECT_EQ(slider->value(), 0);
}

TEST_F(BotBarTest, AZeroMaximumShowsZeroPercent) {
    BotHealth* h = Bot();
    h->maxHealth = 0;
    bar->SetActiveBot(h);
    bar->UpdateHealthBar(5);
    EXPECT_EQ(label->text, "0%");
}

TEST_F(BotBarTest, ClearingForgetsTheBot) {
    BotHealth* h = Bot();
    bar->SetActiveBot(h);
    bar->ClearActiveBot();
    EXPECT_FALSE(bar->IsProgressUIActive());
    // Hiding the bar is not enough: it must also drop its subscription, or later hits would still
    // reach it.
    EXPECT_EQ(h->OnHealthChanged.Count(), 0u);
    bar->ForceActivateProgressUI();
    EXPECT_TRUE(bar->IsProgressUIActive());
}

}  // namespace
}  // namespace sky::test
