/*
 * Sends contacts by hand to load points and a load zone, and lets the autosave run on game time. A
 * load point answers the player's contact with HandlePlayerDeath, or with a full LoadGame when
 * useSimpleCheckpoint is off, and starts a cooldown shared by the load points of the same world.
 * The controller ignores a death while another is being handled, so a test that touches twice
 * first calls ReturnPlayerControl, which leaves the cooldown as the one thing that can block the
 * second contact.
 */
#include "PointsScene.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "save/GameAutoSave.h"
#include "save/GameLoadZoneActivate.h"

using namespace sky;
using namespace sky::test;

namespace {
class LoadPointTest : public PointsScene {
protected:
    GameLoadPoint* a = nullptr;
    GameLoadPoint* b = nullptr;
    void BuildWithLoadPoints(Options o = {}) {
        Build(o);
        // Both load points lie at y = -5, below the player, and 100 units apart; the tests deliver
        // the contacts themselves.
        a = content::AddLoadPoint(w().world(), Vec3(0, -5, 0), Vec3(50, 1, 50), true);
        b = content::AddLoadPoint(w().world(), Vec3(100, -5, 0), Vec3(50, 1, 50), true);
        w().Step();
        // Options can leave the save manager out, and then there is nothing to save a checkpoint
        // with.
        if (save) CheckpointAt(1);
        MovePlayer(Vec3(3, 0, 3));
    }
};
}  // namespace

TEST_F(LoadPointTest, ASecondLoadPointWithinTheSharedCooldownDoesNothing) {
    BuildWithLoadPoints();
    // With a delay of one second set, an overlay that shows right after the touch proves that a
    // load point death does not wait for it.
    death->preLoadDelay = 1;
    Touch(*a);
    EXPECT_EQ(death->deathCount(), 1u);
    EXPECT_EQ(audio->lastCommonSound, "BulletHit");
    EXPECT_TRUE(w().log().Contains("[GameLoadPoint] Загрузка через HandlePlayerDeath с оверлеем"));
    EXPECT_TRUE(OverlayShown()) << "a load point death shows the overlay at once, without the pre-delay";
    death->ReturnPlayerControl();
    // The cooldown still holds at 2.5 seconds and is over at 2.5 + 0.6 = 3.1, measured from the
    // touch of the other load point.
    w().Advance(2.5);
    Touch(*b);
    EXPECT_EQ(death->deathCount(), 1u);
    EXPECT_TRUE(w().log().Contains("[GameLoadPoint] На кулдауне, пропускаем загрузку"));
    w().Advance(0.6);
    Touch(*b);
    EXPECT_EQ(death->deathCount(), 2u);
}

TEST_F(LoadPointTest, ALoadPointDestroyedMidCooldownLeavesNoLock) {
    BuildWithLoadPoints();
    Touch(*a);
    death->ReturnPlayerControl();
    w()->Destroy(&a->gameObject());
    w().Step();
    // The cooldown lives in static fields and ends by the world's clock, so it neither vanishes
    // with the load point that started it nor needs that object to release it.
    EXPECT_TRUE(GameLoadPoint::IsOnCooldown(w().world()));
    w().Advance(3.1);
    EXPECT_FALSE(GameLoadPoint::IsOnCooldown(w().world()));
    Touch(*b);
    EXPECT_EQ(death->deathCount(), 2u);
}

TEST_F(LoadPointTest, AStaleCooldownFromAnotherClockCountsAsOver) {
    BuildWithLoadPoints();
    // The serial matches this world, so the cooldown can be rejected just for its end, which lies
    // much further ahead than a real one of about three seconds.
    GameLoadPoint::cooldownEndsAt = w()->time.time + 500;  // left by a clock that ran far longer
    GameLoadPoint::cooldownWorld = w()->serial();
    EXPECT_FALSE(GameLoadPoint::IsOnCooldown(w().world()));
    Touch(*a);
    EXPECT_EQ(death->deathCount(), 1u);
}

// A relaunch in the same process is a new world: a cooldown the last one started,
// however close its end, does not lock the new start's load points.
TEST_F(LoadPointTest, ACooldownOfAWorldThatHasGoneCountsAsOver) {
    BuildWithLoadPoints();
    // One second ahead is a believable end, so it counts in its own world. In the next world the
    // serial alone makes the difference.
    GameLoadPoint::cooldownEndsAt = w()->time.time + 1;
    GameLoadPoint::cooldownWorld = w()->serial();
    EXPECT_TRUE(GameLoadPoint::IsOnCooldown(w().world()));
    test::TestWorld next;
    EXPECT_NE(next->serial(), w()->serial());
    EXPECT_FALSE(GameLoadPoint::IsOnCooldown(next.world()));
}

TEST_F(LoadPointTest, IgnoresOthersAndCapturesUnderWay) {
    BuildWithLoadPoints();
    GameObject* bot = w()->CreateObject("Bot");
    bot->tag = "Bot";
    auto* botCollider = bot->AddComponent<BoxCollider>();
    w()->SendTriggerEnter(a->gameObject(), *botCollider);
    EXPECT_EQ(death->deathCount(), 0u);

    BotBehavior::isLoadingCheckpoint = true;
    Touch(*a);
    EXPECT_EQ(death->deathCount(), 0u);
    EXPECT_TRUE(w().log().Contains("[GameLoadPoint] Загрузка уже запущена через BotBehavior, пропускаем"));
    EXPECT_TRUE(audio->lastCommonSound.empty());

    // This contact follows the skipped ones without any wait, so it also shows that an ignored
    // contact starts no cooldown.
    BotBehavior::isLoadingCheckpoint = false;
    a->usePlayerTag = false;
    w()->SendTriggerEnter(a->gameObject(), *botCollider);
    EXPECT_EQ(death->deathCount(), 1u) << "without the tag test anything loads";
}

TEST_F(LoadPointTest, QuietWithoutDebugMessagesButErrorsStillShow) {
    Options o;
    o.deathController = false;
    BuildWithLoadPoints(o);
    a->showDebugMessage = false;
    // Drops what the scene's construction logged, so that the checks see the messages of the touch
    // alone.
    w().log().Clear();
    Touch(*a);
    EXPECT_FALSE(w().log().Contains(LogLevel::Info, "[GameLoadPoint]"));
    EXPECT_TRUE(w().log().Contains(LogLevel::Error, "GameDeathController не найден! Невозможно загрузить игру."));
    EXPECT_TRUE(GameLoadPoint::IsOnCooldown(w().world())) << "the cooldown starts before the check";
}

TEST_F(LoadPointTest, FullLoadPathRestoresTheSaveAndOpensTheGrace) {
    BuildWithLoadPoints();
    // Switches the load point from the checkpoint and death path to a full load of the save file.
    a->useSimpleCheckpoint = false;
    AdvanceTo(2.5);
    Touch(*cubes[0]);  // clears the grace
    MovePlayer(Vec3(7, 8, 9));
    gm->Wins = 42;
    save->SaveGame();
    ASSERT_TRUE(w().storage().Exists(GameSaveManager::kSaveFileName));
    // Wins and the position are changed after saving, so 42 and x = 7 can come back just from the
    // file.
    gm->Wins = 0;
    MovePlayer(Vec3(0, 0, 0));
    Touch(*a);
    EXPECT_EQ(gm->Wins, 42);
    EXPECT_FLOAT_EQ(PlayerPosition().x, 7);
    EXPECT_EQ(death->deathCount(), 0u) << "a full load is no death";
    // The touch of the cube had cleared this flag, so the load must have set it again.
    EXPECT_TRUE(GameSavePoint::gameJustLoaded);
    EXPECT_TRUE(w().log().Contains("[GameLoadPoint] Загрузка через GameSaveManager.LoadGame"));
}

TEST_F(LoadPointTest, SolidLoadPointActsOnCollision) {
    BuildWithLoadPoints();
    Collision hit;
    // The collision is filled in by hand, with the load point's own box as self and the player as
    // other; it must lead to a death just as a trigger contact does.
    hit.self = a->GetComponent<BoxCollider>();
    hit.other = playerCollider;
    w()->SendCollisionEnter(a->gameObject(), hit);
    EXPECT_EQ(death->deathCount(), 1u);
}

// ---------------------------------------------------------------- autosave

namespace {
class AutoSaveTest : public PointsScene {
protected:
    // Counts events of the full_save type, so that other kinds of save do not add to the number.
    int FullSaves() { return CountEvents("save_complete", "save_type", "full_save"); }
};
}  // namespace

TEST_F(AutoSaveTest, SavesEveryIntervalOfGameTimeOnceEnabled) {
    Build();
    GameAutoSave* autoSave = content::AddAutoSave(w().world());
    w().Advance(65);
    EXPECT_EQ(FullSaves(), 0) << "off until something switches it on";
    autoSave->EnableAutoSave();
    // The interval is 30 seconds: nothing at 29.9, the first save by 30.1, and the second by 60.1.
    // The 65 seconds before enabling must not count towards it.
    w().Advance(29.9);
    EXPECT_EQ(FullSaves(), 0);
    w().Advance(0.2);
    EXPECT_EQ(FullSaves(), 1);
    w().Advance(30);
    EXPECT_EQ(FullSaves(), 2);
    w()->time.timeScale = 0;
    w().Advance(100);
    EXPECT_EQ(FullSaves(), 2) << "a time scale of 0 holds it";
    w()->time.timeScale = 1;
    autoSave->DisableAutoSave();
    w().Advance(100);
    EXPECT_EQ(FullSaves(), 2);
    autoSave->EnableAutoSave();
    EXPECT_EQ(autoSave->timer, 0);
    w().Advance(30.1);
    EXPECT_EQ(FullSaves(), 3) << "the timer started over";
}

TEST_F(AutoSaveTest, WarnsWithoutTheSaveManagerAndKeepsOneInstance) {
    Options o;
    o.saveManager = false;
    Build(o);
    // The true switches the autosave on from the start, so the warning below comes without a call
    // to EnableAutoSave.
    GameAutoSave* first = content::AddAutoSave(w().world(), true);
    // Held as a Ref, which tests false once its object is destroyed; a raw pointer would be left
    // dangling.
    Ref<GameAutoSave> second = content::AddAutoSave(w().world(), true);
    w().Step();
    EXPECT_EQ(GameAutoSave::Instance(), first);
    EXPECT_FALSE(second) << "a second autosave removes itself";
    // One interval passes, so one warning is expected; a surviving second autosave would add
    // another.
    w().Advance(30.1);
    EXPECT_EQ(w().log().Count("[GameAutoSave] GameSaveManager.Instance не найден!"), 1);
}

// ---------------------------------------------------------------- load zone

TEST_F(PointsScene, LoadZoneShowsItsObjectForThePlayerOnly) {
    Build();
    GameObject* bridge = w()->CreateObject("Bridge");
    bridge->SetActive(false);
    GameLoadZoneActivate* zone = content::AddLoadZone(w().world(), Vec3(0), Vec3(5), bridge);
    // A zone without an object to show must answer the player's touch with a warning and carry on.
    GameLoadZoneActivate* empty = content::AddLoadZone(w().world(), Vec3(20, 0, 0), Vec3(5), nullptr);
    GameObject* bot = w()->CreateObject("Bot");
    auto* botCollider = bot->AddComponent<BoxCollider>();
    w().Step();
    // The bot carries no player tag, so its contact must leave the bridge hidden; the player's
    // touch of the same zone then shows it.
    w()->SendTriggerEnter(zone->gameObject(), *botCollider);
    EXPECT_FALSE(bridge->activeSelf());
    Touch(*zone);
    EXPECT_TRUE(bridge->activeSelf());
    EXPECT_TRUE(w().log().Contains("Объект активирован: Bridge"));
    Touch(*empty);
    EXPECT_TRUE(w().log().Contains(LogLevel::Warning, "Не указан объект для активации в GameLoadZoneActivate!"));
}
