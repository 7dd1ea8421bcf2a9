/*
 * Exercises the HUD gauges and the labels placed in the world by changing what they watch and
 * reading the text, visibility or slider they produce. GaugeScene builds the HUD with its gauges
 * and lets a test set the player's height; Tower supplies a building to measure against, and
 * CountdownScene a timer whose clock the test sets. The sign, arrow and label tests build their
 * own few objects. Changes to the world are followed by a step or a short advance before the
 * result is read, while direct calls on a controller are often checked at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "HudTestScene.h"
#include "content/GaugesBuilder.h"
#include "core/SkyscraperController.h"
#include "hud/AltimeterController.h"
#include "hud/ArrowHide.h"
#include "hud/BundleVersionDisplay.h"
#include "hud/CountdownTimer.h"
#include "hud/HeightProgressBarController.h"
#include "hud/HighlightTextBillboard.h"
#include "hud/HighlightTextController.h"
#include "hud/LeftJumpCountController.h"
#include "hud/SignController.h"
#include "platform/device/Device.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Slider.h"

namespace sky::test {
namespace {

// The city's HUD with its gauges over a game state whose player the test moves by hand.
struct GaugeScene : HudScene {
    GaugeScene() {
        // The gauges are added inside the build callback, so they are part of the scene when Build
        // returns.
        Build(true, [](HudScene& s) { content::AddHudGauges(s.w.world()); });
    }
    // The true argument lets Find return an inactive object. The gauges start hidden, and without
    // it the checks that they are hidden would have no object to ask.
    GameObject* Altimeter() { return w->Find("HUD/Altimeter", true); }
    GameObject* JumpCount() { return w->Find("HUD/LeftJumpCount", true); }
    void PlayerAt(float y) { character->transform().SetPosition(Vec3(0, y, 0)); }
};

TEST(Altimeter, PopsUpWhileTheHeightChangesAndHidesTwoSecondsAfterItStops) {
    GaugeScene s;
    EXPECT_FALSE(s.Altimeter()->activeSelf());
    // Climbs from 12.2 to 14.0 m in steps of 0.2, so the height changes on each of the ten frames.
    for (int i = 1; i <= 10; ++i) {
        s.PlayerAt(12.0f + 0.2f * static_cast<float>(i));
        s.w.Step();
    }
    ASSERT_TRUE(s.Altimeter()->activeSelf());
    s.w.Step();
    EXPECT_EQ(s.Shown("HUD/Altimeter/Value"), "14m") << "14.0 m shows 14, not rounded up past it";
    // The two-second hide delay is bracketed: still shown after 1.9 s, gone after 2.1 s.
    s.w.Advance(1.9);
    EXPECT_TRUE(s.Altimeter()->activeSelf()) << "keeps the last value on screen";
    EXPECT_EQ(s.Shown("HUD/Altimeter/Value"), "14m");
    s.w.Advance(0.2);
    EXPECT_FALSE(s.Altimeter()->activeSelf());
    s.PlayerAt(3);  // a fall shows it as well
    s.w.Step(2);
    EXPECT_TRUE(s.Altimeter()->activeSelf());
    EXPECT_EQ(s.Shown("HUD/Altimeter/Value"), "3m");
}

// The comparison must be with the last shown height, not with the previous frame. Otherwise the
// second move would again count as just 0.05 m and a slow climb would never bring the gauge up.
TEST(Altimeter, SmallChangesAddUpAgainstTheLastShownHeight) {
    GaugeScene s;
    s.w.Step();
    // 0.05 m a frame: below the threshold each time, but it adds up to 0.1 m.
    s.PlayerAt(0.05f);
    s.w.Step(2);
    EXPECT_FALSE(s.Altimeter()->activeSelf());
    s.PlayerAt(0.1f);
    s.w.Step(2);
    EXPECT_TRUE(s.Altimeter()->activeSelf());
}

TEST(Altimeter, HeightsRoundUpToWholeMetres) {
    struct Case {
        double metres;
        const char* text;
    };
    // Rounding goes towards the higher number, not away from zero: 12.01 gives 13, while -2.5
    // gives -2. A whole height stays as it is.
    const Case cases[] = {{12.01, "13m"}, {12.0, "12m"}, {0, "0m"}, {0.4, "1m"}, {-2.5, "-2m"}};
    for (const Case& c : cases) EXPECT_EQ(AltimeterController::HeightText(c.metres), c.text) << c.metres;
    GaugeScene s;
    auto* a = s.w->FindObjectOfType<AltimeterController>();
    // This call takes centimetres: 1201 is 12.01 m, which rounds up to 13. It changes the label
    // without showing the gauge.
    a->UpdateCurrentHeight(1201);
    EXPECT_EQ(s.Shown("HUD/Altimeter/Value"), "13m");
    EXPECT_FALSE(s.Altimeter()->activeSelf()) << "a rewrite only";
}

TEST(LeftJumpCount, ShowsTheJumpsLeftWhileTheyChangeAndLogsItsShowAndHide) {
    GaugeScene s;
    s.gm->JumpsLeft = 2;
    // The changed count must bring the gauge up with no other prompt.
    s.w.Step(2);
    EXPECT_TRUE(s.JumpCount()->activeSelf());
    EXPECT_EQ(s.Shown("HUD/LeftJumpCount/Value"), "2");
    EXPECT_TRUE(s.w.log().Contains("LeftJumpCount Canvas Enabled"));
    // Just past the same two-second delay as the altimeter's.
    s.w.Advance(2.1);
    EXPECT_FALSE(s.JumpCount()->activeSelf());
    EXPECT_TRUE(s.w.log().Contains("LeftJumpCount Canvas Disabled"));
}

// A skyscraper from the ground (y 0) to its top point at y 40.
struct Tower {
    SkyscraperController* s = nullptr;
    // Tower is a handle: it keeps a pointer to the component, and the object itself stays in the
    // world when the handle goes out of scope.
    Tower(World& w, const std::string& name) {
        GameObject* g = w.CreateObject(name);
        s = g->AddComponent<SkyscraperController>();
        s->skyscraperName = name;
        // The root doubles as the bottom point at y 0, which with the top at 40 gives a range of
        // 40 m.
        s->bottomPoint = &g->transform();
        GameObject* top = w.CreateObject("Top", g);
        top->transform().SetPosition(Vec3(0, 40, 0));
        s->topPoint = &top->transform();
    }
};

TEST(HeightProgressBar, FillsWithThePlayersHeightAboveTheBottomClampedToTheTop) {
    GaugeScene s;
    auto* bar = HeightProgressBarController::Instance();
    ASSERT_NE(bar, nullptr);
    // Without a player the bar has no height to follow, so the test stops here.
    ASSERT_TRUE(bar->player);
    Tower tower(s.w.world(), "Needle");
    EXPECT_FALSE(s.w->Find("HUD/HeightProgress", true)->activeSelf());
    // The bar appears within this call; no frame is needed.
    bar->SetActiveSkyscraper(tower.s);
    EXPECT_TRUE(s.w->Find("HUD/HeightProgress", true)->activeSelf());
    auto* slider = s.w->Find("HUD/HeightProgress/Bar", true)->GetComponent<Slider>();
    struct Case {
        float y, value;
    };
    // The slider runs in metres above the bottom, not as a fraction. Height 8 shows as 8, -3 is
    // held at 0, and 55 is held at the top's 40.
    for (const Case& c : {Case{8, 8}, Case{-3, 0}, Case{55, 40}}) {
        s.PlayerAt(c.y);
        s.w.Step();
        EXPECT_FLOAT_EQ(slider->maxValue, 40);
        EXPECT_FLOAT_EQ(slider->value(), c.value) << "at " << c.y;
    }
    EXPECT_EQ(s.Shown("HUD/HeightProgress/Name"), "Needle");
    bar->ClearActiveSkyscraper();
    EXPECT_FALSE(s.w->Find("HUD/HeightProgress", true)->activeSelf());
    EXPECT_EQ(bar->CurrentSkyscraper(), nullptr);
}

TEST(HeightProgressBar, TheSkyscraperShowsItWhileThePlayerIsNearAndHidesItWhenThePlayerLeaves) {
    GaugeScene s;
    Tower tower(s.w.world(), "Needle");
    auto* box = tower.s->gameObject().AddComponent<BoxCollider>();
    box->isTrigger = true;
    // The box reaches 5 units to each side of the tower, so the later move to x 100 is far outside
    // it.
    box->size = Vec3(10, 50, 10);
    auto* cc = s.character->gameObject().AddComponent<CharacterController>();
    s.w.Step();
    // The enter message is sent by hand. The tower reacts within the call, registering itself with
    // the bar and marking the player as in range.
    s.w->SendTriggerEnter(tower.s->gameObject(), *cc);
    EXPECT_EQ(HeightProgressBarController::Instance()->CurrentSkyscraper(), tower.s);
    EXPECT_TRUE(tower.s->PlayerInRange());
    // Carried away without a leave message: the skyscraper's own box test notices.
    s.character->transform().SetPosition(Vec3(100, 0, 0));
    s.w.Step(2);
    EXPECT_FALSE(tower.s->PlayerInRange());
    EXPECT_EQ(HeightProgressBarController::Instance()->CurrentSkyscraper(), nullptr);
}

TEST(Sign, SaysTheWinWaitsUntilTheRoofsWinIsTakenThenThatItWasConquered) {
    HudScene s;
    // Declared outside the callback, which fills them in while the scene is built, so the test can
    // still reach the objects afterwards.
    SignController* sign = nullptr;
    GameObject* cup = nullptr;
    GameObject* spinner = nullptr;
    s.Build(false, [&](HudScene& h) {
        World& w = h.w.world();
        cup = w.CreateObject("WinZone");
        spinner = w.CreateObject("Spinner");
        sign = w.CreateObject("Sign")->AddComponent<SignController>();
        sign->signText = w.CreateObject("Text")->AddComponent<Text>();
        sign->winCupIcon = cup;
        sign->animatedObject = spinner;
    });
    EXPECT_EQ(sign->signText->text, "1 win awaits you on top of the skyscraper");
    // Destroying the icon is how the sign learns that the win was taken. It then changes its text
    // and removes the spinner.
    s.w->Destroy(cup);
    s.w.Step(2);
    EXPECT_EQ(sign->signText->text, "The skyscraper has been conquered");
    EXPECT_EQ(s.w->Find("Spinner"), nullptr);
    // Find without its second argument would also miss a spinner that was merely hidden; this flag
    // confirms it was deleted.
    EXPECT_TRUE(sign->isAnimatedObjectDeleted);
}

// An icon that was never assigned must not pass for one that was taken. The sign logs an error,
// leaves its text empty and keeps the spinner.
TEST(Sign, WithoutItsIconItLogsAndClaimsNothing) {
    HudScene s;
    SignController* sign = nullptr;
    s.Build(false, [&](HudScene& h) {
        World& w = h.w.world();
        sign = w.CreateObject("Sign")->AddComponent<SignController>();
        sign->signText = w.CreateObject("Text")->AddComponent<Text>();
        sign->animatedObject = w.CreateObject("Spinner");
    });
    s.w.Step(2);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "SignController: winCupIcon"));
    EXPECT_EQ(sign->signText->text, "");
    EXPECT_NE(s.w->Find("Spinner"), nullptr);
}

struct CountdownScene {
    TestWorld w;
    CountdownTimer* timer = nullptr;
    Text* label = nullptr;
    // Creation time of the data directory in seconds, the zero point for the cycles and for
    // SetClock. It falls back to 0 when the storage reports none.
    double installed = 0;

    // `elapsed` seconds after the data directory was made.
    explicit CountdownScene(double elapsed, int days = 7) {
        installed = static_cast<double>(w.storage().DirectoryCreationTime().value_or(0));
        // The clock is set before the scene loads, so the timer computes its first target from the
        // intended moment.
        SetClock(elapsed);
        w.Load([&](World& world) {
            World::ConstructionScope scope(world);
            timer = world.CreateObject("Countdown")->AddComponent<CountdownTimer>();
            label = world.CreateObject("Text")->AddComponent<Text>();
            timer->timerText = label;
            // Set before the first step, so a bad length such as 0 is there when the timer starts.
            timer->durationInDays = days;
        });
        w.Step();
    }
    // Sets the clock to an absolute moment counted from the installation. Calls do not add up: a
    // second one replaces the first.
    void SetClock(double elapsed) { w->GetSystem<Device>()->SetUtcNow(installed + elapsed); }
};

constexpr double kDay = CountdownTimer::kDay;

TEST(Countdown, RunsToTheEndOfTheCurrentCycleCountedFromTheInstallation) {
    CountdownScene s(10.5 * kDay);
    // Cycles end at day 7, 14, 21 and so on. At day 10.5 the next end is day 14, which leaves
    // three days and twelve hours.
    EXPECT_DOUBLE_EQ(s.timer->targetDate - s.installed, 14 * kDay);
    EXPECT_EQ(s.label->text, "03 : 12 : 00 : 00");
    EXPECT_TRUE(s.w.log().Contains("Дата установки: " + CountdownTimer::FormatDate(s.installed)));
}

TEST(Countdown, CrossingTheCycleBoundaryStartsTheNextCycle) {
    CountdownScene s(14 * kDay - 2);
    EXPECT_EQ(s.label->text, "00 : 00 : 00 : 02");
    // Half a second before the end the display already reads zero, because fractions are cut off,
    // but the target has not moved yet.
    s.SetClock(14 * kDay - 0.5);
    s.w.Step();
    EXPECT_EQ(s.label->text, "00 : 00 : 00 : 00");
    s.SetClock(14 * kDay + 1);
    s.w.Step();
    EXPECT_EQ(s.label->text, "06 : 23 : 59 : 59");
    // One second into the new cycle the target is day 21, leaving seven days less a second.
    EXPECT_DOUBLE_EQ(s.timer->targetDate - s.installed, 21 * kDay);
}

TEST(Countdown, AClockThatJumpsWeeksAheadLandsInTheCurrentCycle) {
    CountdownScene s(1 * kDay);
    s.SetClock(40 * kDay + 3600);
    s.w.Step();
    // Day 40 lies between the ends at 35 and 42, so one frame must skip the ends at 7, 14, 21, 28
    // and 35. From day 40 and one hour to day 42 is one day and 23 hours.
    EXPECT_DOUBLE_EQ(s.timer->targetDate - s.installed, 42 * kDay);
    EXPECT_EQ(s.label->text, "01 : 23 : 00 : 00");
}

TEST(Countdown, ACycleOfNoDaysIsLoggedAndTakenAsSevenDays) {
    CountdownScene s(1 * kDay, 0);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "CountdownTimer: durationInDays 0"));
    // The replacement is written back to the field. With one day gone, a seven-day cycle has six
    // left.
    EXPECT_EQ(s.timer->durationInDays, 7);
    EXPECT_EQ(s.label->text, "06 : 00 : 00 : 00");
}

TEST(Countdown, FormatsEachPartWithAtLeastTwoDigits) {
    // The last 0.9 s is dropped, not rounded up, which would have carried through to seven days.
    EXPECT_EQ(CountdownTimer::FormatRemaining(6 * kDay + 23 * 3600 + 59 * 60 + 59.9), "06 : 23 : 59 : 59");
    // Two digits is a minimum: 123 days keeps all three, and 61 seconds carries into one minute
    // and one second.
    EXPECT_EQ(CountdownTimer::FormatRemaining(123 * kDay + 61), "123 : 00 : 01 : 01");
    EXPECT_EQ(CountdownTimer::FormatDate(0), "1970-01-01 00:00:00");
}

// An arrow over a box; the player's capsule walks in and out.
TEST(GuideArrow, HidesWhileThePlayerStandsInItsBoxAndShowsOutsideIt) {
    TestWorld w;
    ArrowHide* arrow = nullptr;
    GameObject* player = nullptr;
    w.Load([&](World& world) {
        World::ConstructionScope scope(world);
        player = world.CreateObject("Player");
        player->tag = "Player";
        player->AddComponent<CharacterController>()->center = Vec3(0, 1, 0);
        player->transform().SetPosition(Vec3(0, 0, -6));
        GameObject* g = world.CreateObject("Arrow");
        // The box reaches one unit each way from the arrow, so the start at z -6 is outside it.
        g->AddComponent<BoxCollider>()->size = Vec3(2, 2, 2);
        MeshRenderer::CreatePrimitive(world, PrimitiveType::Cube, "Mesh", g);
        arrow = g->AddComponent<ArrowHide>();
        arrow->targetRenderer = g->FindChild("Mesh")->GetComponent<MeshRenderer>();
    });
    w.Step();
    EXPECT_TRUE(arrow->GetComponent<BoxCollider>()->isTrigger) << "its collider becomes a trigger";
    // The id joins the object's name and its position to one decimal, so arrows that share a name
    // differ by where they stand.
    EXPECT_EQ(arrow->arrowId, "Arrow_(0.0, 0.0, 0.0)");
    MeshRenderer* r = arrow->targetRenderer.Get();
    player->transform().SetPosition(Vec3(0, -0.5f, 0));
    // Visibility is given 0.15 s to follow the move instead of being expected on the next frame.
    w.Advance(0.15);
    EXPECT_FALSE(r->enabled());
    player->transform().SetPosition(Vec3(0, 0, 3));  // near, but out of the box
    w.Advance(0.15);
    EXPECT_TRUE(r->enabled());
    // Goes back inside first, so the next move tests leaving straight to far away, not just
    // standing far off.
    player->transform().SetPosition(Vec3(0, -0.5f, 0));
    w.Advance(0.15);
    player->transform().SetPosition(Vec3(0, 0, 30));  // far away
    w.Advance(0.15);
    EXPECT_TRUE(r->enabled());
}

TEST(WorldLabels, TheBillboardFacesTheCamerasWayAndThePriceAndVersionLabelsFill) {
    TestWorld w;
    GameObject* label = nullptr;
    GameObject* cam = nullptr;
    HighlightTextController* price = nullptr;
    Text* version = nullptr;
    w.Load([&](World& world) {
        World::ConstructionScope scope(world);
        cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        // Pitch and yaw are both non-zero, so a label that kept its default pose or matched the
        // yaw alone would fail.
        cam->transform().SetRotation(math::Euler(20, 70, 0));
        label = world.CreateObject("Label");
        label->AddComponent<HighlightTextBillboard>();
        price = world.CreateObject("Price")->AddComponent<HighlightTextController>();
        price->staminaTextDisplay = world.CreateObject("Name")->AddComponent<Text>();
        price->priceTextDisplay = world.CreateObject("Cost")->AddComponent<Text>();
        version = world.CreateObject("Version")->AddComponent<Text>();
        version->gameObject().AddComponent<BundleVersionDisplay>()->versionText = version;
    });
    w.Step();
    // The label copies the camera's orientation instead of pointing at it. Matching forward and up
    // together also rules out a roll.
    EXPECT_LT(glm::length(label->transform().forward() - cam->transform().forward()), 1e-4f);
    EXPECT_LT(glm::length(label->transform().up() - cam->transform().up()), 1e-4f);
    EXPECT_EQ(version->text, "v." + Device::appVersion());
    // The name lands in staminaTextDisplay and the price is rounded to whole dollars, 1999.5 to
    // 2000. Each text carries its own size tag.
    price->SetText("Rocket", 12.5, 1999.5);
    EXPECT_EQ(price->staminaTextDisplay->text, "<size=0.25>Rocket</size>");
    EXPECT_EQ(price->priceTextDisplay->text, "<size=0.2>$2000</size>");
    EXPECT_FALSE(price->staminaEarningTextDisplay) << "an unset label is skipped";
}

}  // namespace
}  // namespace sky::test
