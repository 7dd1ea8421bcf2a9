// Win zones with trigger messages sent directly, the instant zone's slow motion and the
// location-complete screen.
#include <gtest/gtest.h>

#include <tuple>

#include "ProgressionScene.h"
#include "bots/BotController.h"
#include "core/GameLevelsManager.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/GameWinController.h"
#include "progression/WinController.h"
#include "progression/WinController1.h"
#include "save/SaveFormat.h"

namespace sky::test {
namespace {

// Puts a rooftop zone worth 3 and an instant zone worth 2 into one scene, with different values so
// that a mix-up shows in the totals. Both pointers stay null until a test calls Build, which hands
// its oneTime flag to both zones.
class WinZones : public ::testing::Test {
protected:
    ProgressionScene s;
    WinController* roof = nullptr;
    WinController1* instant = nullptr;

    void Build(bool oneTime = false) {
        s.Build([&](ProgressionScene& sc, World& world) {
            roof = content::AddRooftopWinZone(world, sc.tower, 3, ProgressionScene::kStart, oneTime);
            instant = content::AddInstantWinZone(world, Vec3(0, 5, 10), 2, oneTime);
        });
    }
    // Makes a bot that can be passed to SendTriggerEnter, which needs a collider, with its own win
    // count. It stands at x = 20, so the move back to the start can be seen in its position.
    GameObject* Bot(int wins) {
        GameObject* bot = s.w->CreateObject("Bot");
        bot->tag = "Bot";
        bot->transform().SetPosition(Vec3(20, 31, 0));
        bot->AddComponent<CapsuleCollider>();
        bot->AddComponent<BotController>()->botWins = wins;
        return bot;
    }
};

TEST_F(WinZones, TheSignShowsTheZonesWins) {
    Build();
    EXPECT_EQ(roof->winValueText->text, "3");
    EXPECT_EQ(instant->winValueText->text, "2");
}

TEST_F(WinZones, ThePlayerReenteringWhileTheOfferIsOpenStartsNoSecondWin) {
    Build();
    s.Enter(*roof);
    ASSERT_EQ(s.gm->Wins, 3);
    s.w.Step();
    // This entry comes a step after the first, with the offer still unanswered. The win count must
    // stay at 3, although the entry adds a second event.
    s.Enter(*roof);
    EXPECT_EQ(s.gm->Wins, 3);
    EXPECT_EQ(s.Events("wins_bonus_collected").size(), 2u) << "every entry is still reported";
    // A second listener would make one press of the button run the answer twice.
    EXPECT_EQ(roof->yesButton->onClick.ListenerCount(), 1u);
}

TEST_F(WinZones, ABotEarnsTheWinsForItselfAndIsSentBack) {
    Build();
    GameObject* bot = Bot(4);
    s.w->SendTriggerEnter(roof->gameObject(), *bot->GetComponent<Collider>());
    // 4 + 3 = 7 on the bot's own counter, while the player's Wins below stay at 0.
    EXPECT_EQ(bot->GetComponent<BotController>()->botWins, 7);
    EXPECT_EQ(s.gm->Wins, 0);
    Vec3 at = bot->transform().position();
    EXPECT_NEAR(at.x, ProgressionScene::kStart.x, 1e-4f);
    EXPECT_NEAR(at.z, ProgressionScene::kStart.z, 1e-4f);
    EXPECT_EQ(s.Events("wins_bonus_collected").size(), 1u);
    EXPECT_FALSE(roof->confirmationOverlay->activeSelf()) << "no offer for a bot";

    // The tag alone does not make a bot: this object has no BotController, so the zone can only
    // log an error for it.
    GameObject* stray = s.w->CreateObject("Stray");
    stray->tag = "Bot";
    stray->AddComponent<CapsuleCollider>();
    s.w->SendTriggerEnter(roof->gameObject(), *stray->GetComponent<Collider>());
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "WinController: Объект с тегом 'Bot' не содержит компонента BotController."));
}

TEST_F(WinZones, AOneTimeRooftopZoneGoesTheFrameAfterTheOfferIsAnswered) {
    Build(true);
    GameObject* zone = &roof->gameObject();
    // The Ref turns false once the object is destroyed. The plain pointer would dangle by then and
    // could not be asked.
    Ref<GameObject> alive(zone);
    s.Enter(*roof);
    // Three steps without an answer show that a one-time zone waits for the player's choice and
    // does not leave right after granting its wins.
    s.w.Step(3);
    EXPECT_TRUE(alive);
    ASSERT_TRUE(roof->noButton->Click());
    s.w.Step(2);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(s.input->controlsEnabled);
}

TEST_F(WinZones, TheAdvertisementsAnswerArrivesEvenAfterAOneTimeZoneIsGone) {
    Build(true);
    s.gm->MaxJumpHeight = 1800;
    Ref<GameObject> alive(&roof->gameObject());
    s.Enter(*roof);
    ASSERT_TRUE(roof->yesButton->Click());
    s.w.Step(5);
    EXPECT_FALSE(alive);
    // The height stays at 1800, as it should after a watched advertisement. The result event
    // checked below is what shows that the answer came through although the zone had already been
    // destroyed.
    EXPECT_FLOAT_EQ(s.gm->MaxJumpHeight, 1800);
    EXPECT_TRUE(s.input->controlsEnabled);
    EXPECT_EQ(s.Events("video_ads_success").size(), 1u);
}

TEST_F(WinZones, TheInstantZonesSlowMotionLastsItsRealSecondAndRestoresNormalSpeed) {
    Build(true);
    Ref<GameObject> alive(&instant->gameObject());
    s.Enter(*instant);
    EXPECT_EQ(s.gm->Wins, 2);
    // timeScale is a double, so it is cast for the float comparison, which allows for 0.1 having
    // no exact binary form.
    EXPECT_FLOAT_EQ(static_cast<float>(s.w->time.timeScale), 0.1f);
    EXPECT_EQ(s.audio->lastCommonSound, "WinBonus");
    EXPECT_NE(s.Find("Burst"), nullptr) << "the particles play at the zone";
    // Advance counts real seconds. The moment is still running at 0.9 and over at 0.9 + 0.15 =
    // 1.05. Were it timed in scaled seconds, one second at a scale of 0.1 would take ten real ones
    // and the speed would still be slow here.
    s.w.Advance(0.9);
    EXPECT_FLOAT_EQ(static_cast<float>(s.w->time.timeScale), 0.1f);
    s.w.Advance(0.15);
    EXPECT_DOUBLE_EQ(s.w->time.timeScale, 1);
    EXPECT_FLOAT_EQ(s.gm->MaxJumpHeight, 1000) << "no reset of the jump height";
    // The zone is removed a step after the speed is restored, so the Ref is checked only now.
    s.w.Step();
    EXPECT_FALSE(alive) << "a one-time zone goes after its moment";
}

// The moments run from 0 to 1 s and from 0.5 to 1.5 s. At 0.5 + 0.55 = 1.05 s the first has ended
// and the speed is normal, although the second is still running. At 2.05 s both are over and the
// count of active moments is back to 0.
TEST_F(WinZones, OverlappingMomentsEndAtNormalSpeedWhenTheFirstEnds) {
    Build();
    s.Enter(*instant);
    s.w.Advance(0.5);
    s.Enter(*instant);
    // Unlike the rooftop zone, the instant zone grants its wins again while its earlier moment is
    // still running: 2 + 2 = 4.
    EXPECT_EQ(s.gm->Wins, 4);
    s.w.Advance(0.55);
    EXPECT_DOUBLE_EQ(s.w->time.timeScale, 1) << "the first moment to end restores the speed";
    s.w.Advance(1);
    EXPECT_DOUBLE_EQ(s.w->time.timeScale, 1);
    EXPECT_EQ(instant->activeSlowMotions(), 0);
}

TEST_F(WinZones, AZoneRemovedInItsMomentLeavesNoSlowMotionBehind) {
    Build();
    s.Enter(*instant);
    ASSERT_FLOAT_EQ(static_cast<float>(s.w->time.timeScale), 0.1f);
    // No time is advanced before the zone is destroyed, so the normal speed has to come from its
    // removal and not from the moment running out.
    s.w->Destroy(&instant->gameObject());
    s.w.Step();
    EXPECT_DOUBLE_EQ(s.w->time.timeScale, 1);
}

// A zone without its teleport point says so at set-up and still works: the win is
// granted, the player stays where they landed and the offer comes up as usual.
TEST(WinZoneSetUp, AMissingTeleportPointIsLoggedAndTheWinStillPlays) {
    ProgressionScene s;
    WinController* zone = nullptr;
    s.Build([&](ProgressionScene& sc, World& world) {
        zone = content::AddRooftopWinZone(world, sc.tower, 2, ProgressionScene::kStart);
        // Cleared while the scene is being built, so that the zone's own set-up meets the empty
        // reference and logs it.
        zone->teleportLocation = {};
    });
    // A missing teleport point does not stop the zone from becoming ready, whereas missing panel
    // references do, as MissingPanelReferencesLeaveTheZoneInert shows.
    ASSERT_TRUE(zone->isReady());
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "WinController: teleportLocation не назначен!"));
    const Vec3 at(3, 40, 3);
    s.player->transform().SetPosition(at);
    s.Enter(*zone);
    EXPECT_EQ(s.gm->Wins, 2);
    EXPECT_EQ(s.player->transform().position(), at);
    // At least two reports: one from set-up and one from the win, when the zone has nowhere to
    // send the player.
    EXPECT_GE(s.w.log().Count("teleportLocation не назначен"), 2);
    s.w.Step();
    ASSERT_TRUE(zone->confirmationOverlay->activeSelf());
    ASSERT_TRUE(zone->noButton->Click());
    s.w.Step(2);
    EXPECT_TRUE(s.input->controlsEnabled);
    EXPECT_FALSE(zone->adInProgress);
}

// The save a win writes holds where the player was sent, and the answer to the offer
// is saved as well: a relaunch gives back neither the roof nor a refused height.
TEST(WinZoneSave, TheWinsSaveHoldsTheTeleportPointAndTheAnsweredHeight) {
    ProgressionScene s;
    WinController* zone = nullptr;
    s.Build([&](ProgressionScene& sc, World& world) {
        zone = content::AddRooftopWinZone(world, sc.tower, 2, ProgressionScene::kStart);
    });
    s.gm->MaxJumpHeight = 2350;
    // Starts the player at the zone, so a save taken before the teleport would hold the roof and
    // not the start.
    s.player->transform().SetPosition(zone->transform().position());
    // The wins change, and the save with them, once the player has been sent back.
    Vec3 atWin(-1);
    GameObject* player = s.player;
    // The handler runs inside Enter, at the moment Wins changes, and so records where the player
    // stands just when the win is granted.
    s.gm->OnWinsChanged.Subscribe([&atWin, player](int) { atWin = player->transform().position(); });
    s.Enter(*zone);
    EXPECT_LT(glm::length(atWin - ProgressionScene::kStart), 0.01f) << "the roof reached the save";
    std::string text, error;
    ASSERT_TRUE(s.w.storage().ReadText("gamesave.json", text));
    SaveDataWrapper saved;
    ASSERT_TRUE(ParseSave(text, saved, error)) << error;
    // The offer is still open at this point, so the win's save holds the full height. Only the
    // answer below brings it down to 100.
    EXPECT_EQ(saved.maxJumpHeight, 2350);
    s.w.Step();
    ASSERT_TRUE(zone->noButton->Click());
    s.w.Step(2);
    ASSERT_TRUE(s.w.storage().ReadText("gamesave.json", text));
    // The comma is part of the search: without it, a height of 1000 would match as well.
    EXPECT_NE(text.find("\"maxJumpHeight\":100,"), std::string::npos) << text;
}

TEST(WinZoneSetUp, MissingPanelReferencesLeaveTheZoneInert) {
    TestWorld w;
    WinController* zone = nullptr;
    GameManager* gm = nullptr;
    GameObject* player = nullptr;
    w.Load([&](World& world) {
        gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
        // The zone is added bare, with none of its references assigned, so set-up logs both errors
        // and the later trigger grants nothing.
        zone = world.CreateObject("Zone")->AddComponent<WinController>();
        player = world.CreateObject("Player");
        player->tag = "Player";
        player->AddComponent<CapsuleCollider>();
    });
    w.Step();
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "WinController: teleportLocation не назначен!"));
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "WinController: Не все ссылки UI назначены!"));
    EXPECT_FALSE(zone->isReady());
    w->SendTriggerEnter(zone->gameObject(), *player->GetComponent<Collider>());
    EXPECT_EQ(gm->Wins, 0);
}

// ---------------------------------------------------------------- location complete

TEST(LocationComplete, ABossWithoutAWinScreenStillUnlocksTheNextLocation) {
    TestWorld w;
    GameLevelsManager* levels = nullptr;
    GameWinController* screen = nullptr;
    w.Load([&](World& world) {
        levels = world.CreateObject("Levels")->AddComponent<GameLevelsManager>();
        // Only the first location starts unlocked. Showing the win must open the second and leave
        // the third closed, so that one win unlocks one location.
        for (auto [name, index, unlocked] : {std::tuple{"City", 0, true}, {"Harbour", 1, false}, {"Hills", 2, false}}) {
            LevelMapData map;
            map.levelName = name;
            map.levelIndex = index;
            map.isUnlocked = unlocked;
            levels->levelMaps.push_back(map);
        }
        screen = world.CreateObject("GameWinController")->AddComponent<GameWinController>();
    });
    w.Step();
    screen->ShowWinUI();
    EXPECT_TRUE(levels->levelMaps[1].isUnlocked);
    EXPECT_FALSE(levels->levelMaps[2].isUnlocked);
    // With no screen there is no button that could end the slow motion, so time must keep its
    // normal speed.
    EXPECT_DOUBLE_EQ(w->time.timeScale, 1);
}

TEST(LocationComplete, TheScreenPlaysItsParticlesInSlowMotionAndEitherButtonGoesOn) {
    ProgressionScene s;
    GameWinController* controller = nullptr;
    s.Build([&](ProgressionScene&, World& world) {
        controller = content::AddLocationCompleteScreen(world);
        GameObject* point = world.CreateObject("ParticlePoint");
        point->transform().SetPosition(Vec3(1, 2, 3));
        controller->particleSpawnPoint = point;
        auto spark = [](World& wd, GameObject* parent) { return wd.CreateObject("VictorySpark", parent); };
        // The empty template in the middle must spawn nothing and not break the sequence, but it
        // still takes up its pause.
        controller->victoryParticles = {spark, Template(), spark};
    });
    EXPECT_FALSE(controller->isShown());
    controller->ShowWinUI();
    EXPECT_TRUE(controller->isShown());
    EXPECT_DOUBLE_EQ(s.w->time.timeScale, 0.5);
    EXPECT_EQ(s.audio->lastCommonSound, "Victory");
    GameObject* first = s.Find("VictorySpark");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().position(), Vec3(1, 2, 3));
    // 0.8 s of scaled time at half speed, then the empty slot's pause: 3.2 s for the second spark.
    s.w.Advance(3.0);
    int count = 0;
    s.w->ForEachObject([&](GameObject& g) { count += g.name == "VictorySpark"; });
    EXPECT_EQ(count, 1);
    // Each pause of 0.8 scaled seconds lasts 0.8 / 0.5 = 1.6 real seconds, and two of them make
    // 3.2. The check at 3.0 s therefore finds one spark, and this one at 3.3 s finds two.
    s.w.Advance(0.3);
    count = 0;
    s.w->ForEachObject([&](GameObject& g) { count += g.name == "VictorySpark"; });
    EXPECT_EQ(count, 2);
    ASSERT_TRUE(controller->continueButton->Click());
    EXPECT_FALSE(controller->isShown());
    EXPECT_DOUBLE_EQ(s.w->time.timeScale, 1);
    // The screen is opened a second time so that the other button is tried from the same state.
    // Both buttons must close it and bring the speed back to 1.
    controller->ShowWinUI();
    ASSERT_TRUE(controller->selectLevelButton->Click());
    EXPECT_FALSE(controller->isShown());
    EXPECT_DOUBLE_EQ(s.w->time.timeScale, 1);
}

}  // namespace
}  // namespace sky::test
