// Jump bonuses: the pickup, the top-up after a rebirth, and their place in the save.
#include <gtest/gtest.h>

#include "bonuses/BonusAnimationUI.h"
#include "bonuses/JumpBonusController.h"
#include "bonuses/JumpBonusSpawnManager.h"
#include "content/BonusBuilder.h"
#include "progression/ProgressionScene.h"
#include "save/SaveFormat.h"

namespace sky::test {
namespace {

// A column of slots up the test tower, with its bonuses under the save's jump root.
struct JumpScene {
    static constexpr float kLowTower = 8;  // m
    ProgressionScene s;
    JumpBonusSpawnManager* spawner = nullptr;
    GameObject* root = nullptr;
    GameObject* low = nullptr;

    void Build() {
        // A reload runs this callback again through BuildInto, and low, spawner and root then
        // point into the new scene. Pointers a test took from the earlier scene must not be used
        // after that. The callback captures this object, which therefore has to outlive the scene.
        s.Build([&](ProgressionScene&, World& world) {
            low = world.CreateObject("Low Tower");
            low->transform().SetPosition(Vec3(-20, 0, 0));
            auto* body = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, "Body", low);
            // The cube is centred on its own origin, so lifting it by half its height, 4 m, puts
            // its foot on the ground and its roof at 8 m.
            body->transform().SetLocalPosition(Vec3(0, kLowTower * 0.5f, 0));
            body->transform().SetLocalScale(Vec3(10, kLowTower, 10));
            spawner = content::AddJumpBonusColumn(world, low, ProgressionScene::kStart);
            root = world.Find("Bonuses/JumpBonuses");
            // On a reload the manager kept across loads is the one that saves.
            GameSaveManager* save = GameSaveManager::Instance() ? GameSaveManager::Instance() : s.save;
            save->jumpBonusParent = root;
        });
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        // A destroyed bonus can still be listed among the children until the frame ends, so it is
        // skipped to count the live ones.
        for (GameObject* c : root->children())
            if (!c->isDestroyed()) out.push_back(c->name);
        return out;
    }
    // Slots are numbered from 1 here and from 0 in SlotName, so Bonus(1) looks for SlotName(0).
    // The lookup goes by name, and an empty slot gives null.
    JumpBonusController* Bonus(int n) {
        GameObject* g = root->FindChild(JumpBonusSpawnManager::SlotName(n - 1));
        return g ? g->GetComponent<JumpBonusController>() : nullptr;
    }
};

TEST(JumpBonus, APickupAddsOneJumpRightAwayFliesToTheCounterAndGoes) {
    JumpScene j;
    j.Build();
    const int jumps = j.s.gm->MaxJumpCount;
    JumpBonusController* bonus = j.Bonus(1);
    ASSERT_NE(bonus, nullptr);
    Ref<GameObject> g(&bonus->gameObject());
    j.s.Enter(*bonus);
    // A repeated touch before the frame ends must change nothing, or the count would rise by two
    // and a second event would be sent.
    j.s.Enter(*bonus);
    EXPECT_EQ(j.s.gm->MaxJumpCount, jumps + 1);
    // The new jump can be used at once: the jumps left rise together with the maximum, without
    // waiting for a landing.
    EXPECT_EQ(j.s.gm->JumpsLeft, jumps + 1);
    EXPECT_EQ(j.s.audio->lastCommonSound, "JumpBonus");
    EXPECT_NE(j.s.w->FindObjectOfType<BonusAnimationUI>(), nullptr);
    EXPECT_EQ(j.s.Events("jumps_bonus_collected").size(), 1u);
    j.s.w.Step();
    EXPECT_FALSE(g);
}

TEST(JumpBonus, TheColumnClimbsTheTowerFaceInStepsAJumpInTheAirCanReach) {
    JumpScene j;
    j.Build();
    ASSERT_EQ(j.root->children().size(), 10u);
    float previous = 0;
    for (int n = 1; n <= 10; ++n) {
        const Vec3 p = j.Bonus(n)->transform().position();
        if (n > 1) {
            EXPECT_GT(p.y - previous, 0.3f);
            // The small allowance absorbs float rounding, since the step is a difference of two
            // world heights.
            EXPECT_LE(p.y - previous, 0.9f + 1e-4f) << "a jump in the air rises at least 1 m";
        }
        previous = p.y;
        // The tower is 10 m wide around x = -20, so its face is at -15 and a metre further out is
        // -14, or -20 + 6.
        EXPECT_NEAR(p.x, -20 + 6, 0.01f) << "a metre off the face towards the start";
    }
    EXPECT_LE(j.Bonus(1)->transform().position().y, 3.0f) << "within the first jump's 3 m";
    // Going from 3 m or less to above 8 m takes more than 5 m in nine steps, over 0.55 m a step on
    // average, which fits under the 0.9 m limit.
    EXPECT_GT(previous, JumpScene::kLowTower) << "the last one above the roof";
}

TEST(JumpBonusSpawnManager, ARebirthTopsUpWhatIsMissingATenthApartInTheSameSlotsAndSavesThem) {
    JumpScene j;
    j.Build();
    for (int n : {2, 5, 9}) j.s.Enter(*j.Bonus(n));
    // The collected bonuses leave the scene with this frame, so the count below is 10 - 3 = 7.
    j.s.w.Step();
    ASSERT_EQ(j.spawner->ActiveBonusCount(), 7);
    // With the earlier file gone, one found at the end must have been written by the top-up.
    j.s.DeleteSaveFile();
    j.spawner->StartSpawnAfterRebirth();
    EXPECT_TRUE(j.spawner->isSpawning);
    EXPECT_EQ(j.spawner->ActiveBonusCount(), 8) << "the first at once";
    j.s.w.Advance(0.1);
    EXPECT_EQ(j.spawner->ActiveBonusCount(), 9);
    // The second bonus came at 0.1 s and the third is due at 0.2 s. By 0.35 s all are in place and
    // the spawning flag has to be down again.
    j.s.w.Advance(0.25);
    EXPECT_EQ(j.spawner->ActiveBonusCount(), 10);
    EXPECT_FALSE(j.spawner->isSpawning);
    for (int n : {2, 5, 9}) {
        JumpBonusController* back = j.Bonus(n);
        ASSERT_NE(back, nullptr) << n;
        EXPECT_EQ(back->gameObject().tag, "JumpBonus");
    }
    ASSERT_TRUE(j.s.SaveFileExists()) << "the top-up is saved";
    std::string text, error;
    SaveDataWrapper record;
    ASSERT_TRUE(j.s.w.storage().ReadText(GameSaveManager::kSaveFileName, text));
    ASSERT_TRUE(ParseSave(text, record, error)) << error;
    ASSERT_TRUE(record.jumpBonuses.has_value());
    // Ten entries show that the save was made after the last bonus had appeared; one made when the
    // top-up began would hold fewer.
    EXPECT_EQ(record.jumpBonuses->size(), 10u);
}

TEST(JumpBonusSpawnManager, SevenPresentGetThreeMoreAndAFullSceneGetsNone) {
    ProgressionScene s;
    JumpBonusSpawnManager* spawner = nullptr;
    s.Build([&](ProgressionScene&, World& world) {
        spawner = world.CreateObject("JumpBonusSpawnManager")->AddComponent<JumpBonusSpawnManager>();
        spawner->jumpBonusPrefab = content::JumpBonusTemplate();
        GameObject* field = world.CreateObject("Field");
        field->transform().SetPosition(Vec3(0, 0, 30));
        auto* box = field->AddComponent<BoxCollider>();
        box->size = Vec3(30, 0.1f, 30);
        box->SetEnabled(false);
        spawner->spawnPlanes.emplace_back(&field->transform());
        // These stand from x = -40 to -22 at z = 0, while the field covers x from -15 to 15 and z
        // from 15 to 45, so none of them takes up room where the new ones are placed.
        for (int i = 0; i < 7; ++i)
            world.Instantiate(content::JumpBonusTemplate(), Vec3(-40.0f + 3 * static_cast<float>(i), 1, 0),
                              Quat(1, 0, 0, 0));
    });
    EXPECT_EQ(JumpBonusSpawnManager::Instance(), spawner);
    spawner->StartSpawnAfterRebirth();
    s.w.Advance(0.5);
    EXPECT_EQ(spawner->ActiveBonusCount(), 10);
    int unparented = 0;
    for (GameObject* g : s.w->FindGameObjectsWithTag("JumpBonus"))
        if (!g->parent()) ++unparented;
    EXPECT_EQ(unparented, 10) << "without a save root a bonus has no parent";
    // Ten are already present, so this call has nothing to add and must not push the count beyond
    // the limit.
    spawner->StartSpawnAfterRebirth();
    s.w.Advance(0.5);
    EXPECT_EQ(spawner->ActiveBonusCount(), 10);
    EXPECT_FALSE(s.SaveFileExists()) << "nothing kept by name, nothing saved for it";
}

TEST(JumpBonusSpawnManager, TheLastOneCreatedTakesOverAndAMissingSetUpIsReported) {
    ProgressionScene s;
    JumpBonusSpawnManager *first = nullptr, *second = nullptr;
    s.Build([&](ProgressionScene&, World& world) {
        // Neither manager is given a template or surfaces, so both errors have to appear at
        // start-up, before anyone asks for a spawn.
        first = world.CreateObject("First")->AddComponent<JumpBonusSpawnManager>();
        second = world.CreateObject("Second")->AddComponent<JumpBonusSpawnManager>();
    });
    EXPECT_EQ(JumpBonusSpawnManager::Instance(), second);
    EXPECT_NE(s.w->Find("First"), nullptr) << "the first one stays";
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "JumpBonusSpawnManager: Не назначен префаб бонуса прыжка."));
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "JumpBonusSpawnManager: Не назначены плоскости для спауна бонусов."));
}

TEST(JumpBonus, CollectedOnesStayGoneAfterASaveAndALoadOfANewScene) {
    JumpScene j;
    j.Build();
    for (int n : {1, 3}) j.s.Enter(*j.Bonus(n));
    // The two collected bonuses have to be gone before saving, since the save records what is
    // still in the scene.
    j.s.w.Step();
    j.s.save->SaveGame();
    // The next start builds every slot's bonus again; the save takes the collected ones away.
    j.s.w->LoadScene([&](World& world) { j.s.BuildInto(world); });
    j.s.w.Step();
    // All ten are back in the new scene, so the gaps found further down can come from LoadGame
    // alone.
    ASSERT_EQ(j.root->children().size(), 10u);
    j.s.save->LoadGame();
    j.s.w.Step();
    EXPECT_EQ(j.Bonus(1), nullptr);
    EXPECT_EQ(j.Bonus(3), nullptr);
    EXPECT_NE(j.Bonus(2), nullptr);
    EXPECT_EQ(j.Names().size(), 8u);
}

}  // namespace
}  // namespace sky::test
