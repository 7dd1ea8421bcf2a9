// The automation's "bonuses" and "wheel" sections.
#include <gtest/gtest.h>

#include "bonuses/BonusDump.h"
#include "bonuses/JumpBonusController.h"
#include "bonuses/LuckSpinManager.h"
#include "content/BonusBuilder.h"
#include "platform/ui/Button.h"
#include "progression/ProgressionScene.h"

namespace sky::test {
namespace {

// Brings small progression scenes into a known bonus state and compares the JSON of the two dump
// functions with it. The first scene has pickups and an offer but no wheel, so one section is
// filled and the other null. The second follows a wheel from ready, through a spin with scripted
// random draws, to its cooldown. In both, the scene is built and stepped before it is read, and
// each dump is a snapshot that must be taken again after a change.
TEST(BonusDump, CountsPickupsActiveBonusesAndOffers) {
    ProgressionScene s;
    s.Build([](ProgressionScene& scene, World& world) {
        content::AddJumpBonusColumn(world, scene.tower, ProgressionScene::kStart);
        content::AddBonusReward(world, "Pack", Vec3(10, 0, 10), 5, 2, 0);
    });
    s.w.Step();
    auto* bonus = s.w->Find("Bonuses/JumpBonuses/JumpBonus (1)")->GetComponent<JumpBonusController>();
    s.Enter(*bonus);
    s.w.Step();
    const nlohmann::ordered_json d = BonusesDumpSection(s.w.world());
    EXPECT_EQ(d["collected"]["jumps"], 1);
    EXPECT_EQ(d["collected"]["height"], 0);
    EXPECT_EQ(d["activeJumpBonuses"], 9);
    EXPECT_EQ(d["jumpSpawning"], false);
    ASSERT_EQ(d["offers"].size(), 1u);
    EXPECT_EQ(d["offers"][0]["name"], "Pack");
    EXPECT_EQ(d["offers"][0]["kind"], "ad");
    EXPECT_EQ(d["offers"][0]["open"], false);
    EXPECT_TRUE(WheelDumpSection(s.w.world()).is_null()) << "no wheel in this scene";
}

TEST(BonusDump, TheWheelSaysWhereItStoppedAndHowLongItRests) {
    ProgressionScene s;
    LuckSpinManager* wheel = nullptr;
    s.Build([&](ProgressionScene&, World& world) { wheel = content::AddLuckWheel(world, Vec3(10, 0, 10)); });
    s.w->Find("LuckWheelStand")->SetActive(false);  // its glitter would take the scripted draws
    s.w.Step();
    nlohmann::ordered_json d = WheelDumpSection(s.w.world());
    EXPECT_EQ(d["state"], "ready");
    EXPECT_EQ(d["panelOpen"], false);
    EXPECT_TRUE(d["lastSector"].is_null());
    ASSERT_TRUE(wheel->mainMenuSpinButton->Click());
    ASSERT_TRUE(wheel->spinButton->Click());
    // Scripted after both clicks and right before time advances, so the draws are there when the
    // wheel picks its sector.
    s.w->random.Script({0, 0.5f});
    s.w.Advance(6.5);
    d = WheelDumpSection(s.w.world());
    EXPECT_EQ(d["state"], "cooldown");
    EXPECT_EQ(d["panelOpen"], true);
    EXPECT_EQ(d["lastSector"]["index"], 0);
    EXPECT_EQ(d["lastSector"]["name"], "1 Win");
    EXPECT_GT(d["cooldownSecondsLeft"].get<double>(), 298);
    // No time passes between the dump and this call, so both texts come from the same remaining
    // time.
    EXPECT_EQ(d["cooldownText"], LuckSpinManager::FormatTime(wheel->CooldownSecondsLeft()));
}

}  // namespace
}  // namespace sky::test
