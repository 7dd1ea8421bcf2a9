/*
 * Checks the JSON sections that describe portals and rebirth, and that the default progression set
 * comes out complete on a small generated city. The dump functions read a world as it stands, so
 * the tests first play a few frames and then compare the values with what was played. The city
 * test works on geometry instead: it builds plain towers, lets the builder place its pieces, and
 * looks them up by type and path.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ProgressionScene.h"
#include "progression/GameWinController.h"
#include "progression/PortalController.h"
#include "progression/ProgressionDump.h"
#include "progression/RebirthController.h"
#include "progression/WinController.h"
#include "progression/WinController1.h"

namespace sky::test {
namespace {

TEST(ProgressionDump, PortalsAndRebirthReadAsTheGameHasThem) {
    ProgressionScene s;
    PortalController* portal = nullptr;
    RebirthController* station = nullptr;
    s.Build([&](ProgressionScene&, World& world) {
        portal = content::AddPortal(world, Vec3(0, 0, 30), 3, Vec3(0, 0, 60), "District 2", 2);
        content::AddPortal(world, Vec3(40, 0, 30), 8, Vec3(40, 0, 60), "District 3", 3);
        station = content::AddRebirthStation(world, Vec3(-10, 0, 0));
    });
    // Before any free rebirth has been taken there is no wait, so the value is a plain zero and
    // not null.
    EXPECT_EQ(RebirthDumpSection(s.w.world())["freeRebirthSecondsLeft"], 0.0);
    // Four wins lie between the two prices, 3 and 8, so one portal opens and the other stays
    // closed.
    s.gm->Wins = 4;
    s.w.Step();
    s.Enter(*portal);
    // The entry left 4 - 3 = 1 win, far below the paid price of 10; the free rebirth works
    // regardless.
    station->ShowRewardedAdForRebirth();
    s.w.Step(5);

    nlohmann::ordered_json portals = PortalsDumpSection(s.w.world());
    ASSERT_EQ(portals.size(), 2u);
    EXPECT_EQ(portals[0]["name"], "District 2");
    EXPECT_EQ(portals[0]["state"], "used");
    EXPECT_EQ(portals[0]["price"], 3);
    EXPECT_EQ(portals[1]["name"], "District 3");
    EXPECT_EQ(portals[1]["state"], "closed");

    nlohmann::ordered_json rebirth = RebirthDumpSection(s.w.world());
    EXPECT_EQ(rebirth["count"], 1);
    // One rebirth raises the price from 10 to 15 and the bonus from 50 to 60, by free or paid
    // means alike.
    EXPECT_EQ(rebirth["nextPrice"], 15);
    EXPECT_EQ(rebirth["bonus"], 60.0);
    // The cooldown of 300 seconds began somewhere within the last five frames, so less than a
    // tenth of a second has passed. The range avoids depending on the exact frame.
    double left = rebirth["freeRebirthSecondsLeft"];
    EXPECT_GT(left, 299.0);
    EXPECT_LE(left, 300.0);
    EXPECT_EQ(rebirth["freeRebirthProcessing"], false);
}

TEST(ProgressionDump, AnEmptySceneDumpsNoPortalsAndNoStation) {
    TestWorld w;
    w.Load([](World&) {});
    // A missing portal gives an empty list, a missing station gives null, so readers must handle
    // both forms.
    EXPECT_TRUE(PortalsDumpSection(w.world()).empty());
    EXPECT_TRUE(RebirthDumpSection(w.world()).is_null());
}

// The default set on a small city: the four nearest roofs carry zones, and every
// piece finds its panel.
TEST(DefaultProgression, PlacesItsPiecesAndEveryOneIsReady) {
    ProgressionScene s;
    s.Build([&](ProgressionScene&, World& world) {
        GameObject* buildings = world.CreateObject("Buildings", world.CreateObject("City"));
        // Six towers stand 16 apart, from x = -40 to x = 40, which leaves the builder two more
        // roofs than it uses.
        for (int i = 0; i < 6; ++i) {
            GameObject* b = world.CreateObject("Tower " + std::to_string(i), buildings);
            b->transform().SetPosition(Vec3(-40 + 16.0f * static_cast<float>(i), 0, 40));
            auto* body = MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, "Body", b);
            // A cube 20 high centred at 10 spans 0 to 20, so the roof lies at 20 and a zone at
            // 21.5 is centred 1.5 above it.
            body->transform().SetLocalPosition(Vec3(0, 10, 0));
            body->transform().SetLocalScale(Vec3(8, 20, 8));
        }
        // Comes after the towers because the builder needs existing roofs to place its zones.
        content::AddDefaultProgression(world);
    });
    s.w.Step(2);
    auto roofs = s.w->FindObjectsOfType<WinController>();
    ASSERT_EQ(roofs.size(), 4u);
    for (auto* z : roofs) {
        EXPECT_TRUE(z->isReady()) << z->gameObject().Path();
        EXPECT_NEAR(z->transform().position().y, 21.5f, 1e-3f) << "the zone sits on the roof";
    }
    ASSERT_EQ(s.w->FindObjectsOfType<WinController1>().size(), 1u);
    EXPECT_TRUE(s.w->FindObjectOfType<WinController1>()->isReady());
    EXPECT_NE(s.w->FindObjectOfType<RebirthController>(), nullptr);
    EXPECT_NE(s.w->FindObjectOfType<PortalController>(), nullptr);
    EXPECT_NE(GameWinController::Instance(), nullptr);
    EXPECT_FALSE(s.w.log().Contains(LogLevel::Error, "ProgressionBuilder"));
    // Find includes inactive objects, so panels that start hidden are found as well.
    for (const char* path : {"HUD/KeepHeightOffer/YesButton", "HUD/KeepHeightOffer/NoButton",
                             "HUD/RebirthPanel/ApplyButton", "HUD/RebirthPanel/FreeRebirthButton",
                             "HUD/LocationComplete/ContinueButton", "PortalOffer/Panel/YesButton"})
        EXPECT_NE(s.Find(path), nullptr) << path;
}

}  // namespace
}  // namespace sky::test
