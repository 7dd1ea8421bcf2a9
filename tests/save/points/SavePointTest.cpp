/*
 * Checks when a save cube accepts a touch and what it then writes. Two timers decide: a grace of
 * about two seconds after a scene start or load, whose flag is static and shared between cubes,
 * and a cooldown of about five seconds that belongs to the one cube. A test builds the level,
 * moves the game clock forward, sends a trigger event, then reads the outcome from the checkpoint
 * file, the analytics events, the played clips or the log. Because the flag outlives a world, a
 * second level within one test needs Fresh before Build.
 */
#include "PointsScene.h"

#include "platform/audio/RecordingAudioDevice.h"
#include "platform/particles/ParticleSystem.h"

using namespace sky;
using namespace sky::test;

namespace {
class SavePointTest : public PointsScene {};

// Checkpoints written by cube 1 so far.
int CubeSaves(TestWorld& w) {
    int n = 0;
    // The key is compared first because std::get throws if the parameter holds something other
    // than a string.
    for (auto& e : w.secondaryAnalytics().Events())
        if (e.name == "save_complete")
            for (auto& p : e.params)
                if (p.key == "save_name" && std::get<std::string>(p.value) == "SaveCube (1)") ++n;
    return n;
}
}  // namespace

TEST_F(SavePointTest, GraceAfterTheSceneStartAndCooldownAfterASave) {
    // Inside this test the name hides the fixture's Touch method, so the loop below sends the
    // trigger event itself.
    struct Touch {
        double at;
        bool byPlayer = true;
    };
    struct Case {
        const char* name;
        std::vector<Touch> touches;
        int saves;
    };
    // Times are game seconds since the fresh world and must ascend, since AdvanceTo cannot go
    // back. The cooldown is bracketed from both sides: 7.0 - 2.5 = 4.5 s is refused, 7.6 - 2.5 =
    // 5.1 s is accepted.
    const Case cases[] = {
        {"within the grace of the scene start", {{1.0}}, 0},
        {"after the grace", {{2.5}}, 1},
        {"a touch in the grace does not end it", {{1.0}, {1.9}}, 0},
        {"again within the cooldown", {{2.5}, {7.0}}, 1},
        {"again after the cooldown", {{2.5}, {7.6}}, 2},
        {"a bot ends the grace but saves nothing", {{2.5, false}, {2.6}}, 1},
        {"a bot alone saves nothing", {{3.0, false}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();  // the cube's own cooldown and the shared grace start over
        Build();
        GameObject* bot = w()->CreateObject("Bot");
        bot->tag = "Bot";
        auto* botCollider = bot->AddComponent<BoxCollider>();
        for (const Touch& t : c.touches) {
            AdvanceTo(t.at);
            w()->SendTriggerEnter(cubes[0]->gameObject(), t.byPlayer ? *playerCollider : *botCollider);
        }
        EXPECT_EQ(CubeSaves(w()), c.saves);
    }
}

TEST_F(SavePointTest, WritesItsOwnNameAndPositionAndPlaysItsEffectAndSound) {
    Build();
    AdvanceTo(2.5);
    Touch(*cubes[1]);
    EXPECT_EQ(CheckpointName(), "SaveCube (2)");
    std::string text, error;
    SimpleCheckpointData c;
    ASSERT_TRUE(w().storage().ReadText(GameSaveManager::kCheckpointFileName, text));
    ASSERT_TRUE(ParseCheckpoint(text, c, error)) << error;
    ASSERT_TRUE(c.playerPosition);
    // Cube n stands at height 10 * n, so cube 2 gives 20.
    EXPECT_FLOAT_EQ(c.playerPosition->y, 20);
    EXPECT_TRUE(cubes[1]->saveEffect->isPlaying());
    EXPECT_FALSE(cubes[0]->saveEffect->isPlaying());
    auto played = w().audio().PlayedClips();
    EXPECT_EQ(std::count(played.begin(), played.end(), "RewardBonus"), 1);
    EXPECT_FALSE(cubes[1]->canSave());
    EXPECT_FALSE(GameSavePoint::gameJustLoaded);
}

TEST_F(SavePointTest, FullSavePointWritesTheGameSave) {
    Build();
    cubes[0]->useSimpleCheckpoint = false;
    AdvanceTo(2.5);
    Touch(*cubes[0]);
    EXPECT_TRUE(w().storage().Exists(GameSaveManager::kSaveFileName));
    EXPECT_FALSE(HasCheckpointFile());
}

TEST_F(SavePointTest, ALoadOpensTheGraceAgainAndSoDoesANewScene) {
    Build();
    AdvanceTo(2.5);
    Touch(*cubes[0]);
    ASSERT_EQ(CheckpointName(), "SaveCube (1)");
    AdvanceTo(10);
    // Cube 2 has not saved yet, so only the reopened grace can refuse it: 11 is one second after
    // the load at 10, 12.1 is 2.1 seconds after.
    GameSavePoint::ResetAfterLoad(w().world());
    EXPECT_TRUE(GameSavePoint::gameJustLoaded);
    AdvanceTo(11);
    Touch(*cubes[1]);
    EXPECT_EQ(CheckpointName(), "SaveCube (1)") << "within two seconds of the load";
    AdvanceTo(12.1);
    Touch(*cubes[1]);
    EXPECT_EQ(CheckpointName(), "SaveCube (2)");

    // The scene is built again: its cubes start with a fresh grace even though the
    // flag was cleared by the last touch.
    ReloadLevel();
    // Taking the clock after the reload keeps the wait right whatever time the new scene starts
    // at.
    const double start = w()->time.time;
    Touch(*cubes[2]);
    EXPECT_EQ(CheckpointName(), "SaveCube (2)");
    AdvanceTo(start + 2.1);
    Touch(*cubes[2]);
    EXPECT_EQ(CheckpointName(), "SaveCube (3)");
}

TEST_F(SavePointTest, APointHiddenOrRebuiltMidCooldownIsNotLockedForever) {
    Build();
    AdvanceTo(2.5);
    Touch(*cubes[0]);
    ASSERT_FALSE(cubes[0]->canSave());
    // Hidden mid-cooldown (its routines would end with it) and shown again later.
    cubes[0]->gameObject().SetActive(false);
    AdvanceTo(4);
    Touch(*cubes[1]);
    EXPECT_EQ(CheckpointName(), "SaveCube (2)") << "other cubes are not held by it";
    AdvanceTo(9);
    // 6.5 seconds after the save at 2.5, so the cooldown must have run out although the cube was
    // inactive meanwhile.
    cubes[0]->gameObject().SetActive(true);
    EXPECT_TRUE(cubes[0]->canSave());
    Touch(*cubes[0]);
    EXPECT_EQ(CheckpointName(), "SaveCube (1)");

    // Destroyed mid-cooldown: the shared grace and the other cubes carry on.
    AdvanceTo(10);
    // One second after the cube's second save at 9. From here on cubes[0] must not be used.
    w()->Destroy(&cubes[0]->gameObject());
    w().Step();
    AdvanceTo(16);
    Touch(*cubes[2]);
    EXPECT_EQ(CheckpointName(), "SaveCube (3)");
    EXPECT_FALSE(GameSavePoint::gameJustLoaded);
}

TEST_F(SavePointTest, ResetCooldownAllowsSavingAtOnce) {
    Build();
    AdvanceTo(2.5);
    Touch(*cubes[0]);
    // Overwrites the checkpoint at the same game time, so the name can return to cube 1 only
    // through a second save by cube 1.
    Touch(*cubes[1]);
    ASSERT_EQ(CheckpointName(), "SaveCube (2)");
    cubes[0]->ResetCooldown();
    EXPECT_TRUE(cubes[0]->canSave());
    Touch(*cubes[0]);
    EXPECT_EQ(CheckpointName(), "SaveCube (1)");
}

TEST_F(SavePointTest, TimeScaleZeroHoldsTheCooldown) {
    Build();
    AdvanceTo(2.5);
    Touch(*cubes[0]);
    w()->time.timeScale = 0;
    // Advance, not AdvanceTo: the latter loops until the game time reaches its mark, which a
    // stopped clock would never do.
    w().Advance(10);
    EXPECT_FALSE(cubes[0]->canSave());
    w()->time.timeScale = 1;
    w().Advance(5);
    EXPECT_TRUE(cubes[0]->canSave());
}

TEST_F(SavePointTest, BadSetUpIsReportedAndSkipped) {
    Options o;
    o.saveManager = false;
    Build(o);
    GameObject* bare = w()->CreateObject("SaveCube (9)");
    bare->AddComponent<GameSavePoint>();
    GameObject* solid = w()->CreateObject("SaveCube (8)");
    solid->AddComponent<BoxCollider>();
    solid->AddComponent<GameSavePoint>();
    w().Step();
    EXPECT_TRUE(w().log().Contains(LogLevel::Error, "GameSavePoint 'SaveCube (9)_(0.00, 0.00, 0.00)': Отсутствует компонент Collider!"));
    EXPECT_TRUE(w().log().Contains(LogLevel::Warning, "GameSavePoint 'SaveCube (8)_(0.00, 0.00, 0.00)': Collider не установлен как триггер!"));
    // Past the grace, so the missing manager is what stops the save.
    AdvanceTo(2.5);
    Touch(*cubes[0]);
    EXPECT_TRUE(w().log().Contains(LogLevel::Error,
                                 "GameSavePoint 'SaveCube (1)_(0.00, 10.00, 0.00)': GameSaveManager.Instance не найден"));
    EXPECT_FALSE(cubes[0]->saveEffect->isPlaying()) << "nothing else happens";
    EXPECT_TRUE(w().audio().PlayedClips().empty());
}
