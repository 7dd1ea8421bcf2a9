/*
 * Runs the complete HUD in a simulated world and checks the text, colour and visibility of its
 * objects. Calls on the game state are followed through to the counters and pop-ups, and the
 * settings overlay is toggled both by simulated mouse clicks and by direct calls. Further tests
 * switch between the level and shop screens, measure the layout on several screen sizes and read
 * the JSON dump. Simulated time moves when a test steps or advances the world, so a check straight
 * after a call sees its immediate effect and a check after an advance sees how it ends.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HudTestScene.h"
#include "core/GameLevelsManager.h"
#include "hud/HudDump.h"
#include "monetization/AdsManager.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "player/PlayerInputManager.h"
#include "shop/StartShopManager.h"

namespace sky {
namespace {

using test::HudScene;

// ---------------------------------------------------------------- the game state drives the HUD

TEST(HudScene, GameStateOperationsUpdateTheHud) {
    HudScene s;
    s.Build(true);
    EXPECT_EQ(s.Wins()->text, "0");
    EXPECT_EQ(s.Jumps()->text, "3");
    EXPECT_EQ(s.Height()->text, "10.0m");
    EXPECT_EQ(s.Nick()->displayText(), "SkyHopper007");
    EXPECT_EQ(s.CurrentHeight()->text, "Height 0 m");

    s.gm->ApplyWinBonus(5);
    EXPECT_EQ(s.Wins()->text, "5");
    EXPECT_TRUE(s.ui->isAnimatingWins);
    EXPECT_NE(s.w->Find("HUD/WinsCounter/Text/BonusSparks"), nullptr);

    // The bonus raises the maximum from 3 to 5 and fills the jumps left as well, so the counter
    // shows 5/5 until the display falls back to the plain maximum.
    s.gm->ApplyJumpBonus(2);
    EXPECT_EQ(s.Jumps()->text, "5/5");
    EXPECT_EQ(s.JumpPopUp()->text, "+2 jump");
    EXPECT_TRUE(s.JumpPopUp()->gameObject().activeSelf());
    EXPECT_TRUE(s.ui->isAnimatingJumps);

    s.gm->ApplyHeightBonus(500, false);
    EXPECT_EQ(s.Height()->text, "15.0m");
    EXPECT_EQ(s.HeightPopUp()->text, "+5m");
    EXPECT_FALSE(s.ui->isAnimatingHeight);  // no counter effect without effects

    // The label shows whole metres rounded up, so 12.3 becomes 13. It follows the player on the
    // next step, not at the moment of the move.
    s.character->transform().SetPosition({0, 12.3f, 0});
    s.w.Step();
    EXPECT_EQ(s.CurrentHeight()->text, "Height 13 m");

    // With the step above this is 2.15 s after the bonuses: past the 2 s jumps display and the win
    // pulse, but not past the pop-ups, which need the further second below.
    s.w.Advance(2.1);
    EXPECT_EQ(s.Jumps()->text, "5");
    EXPECT_FALSE(s.ui->isAnimatingWins);
    s.w.Advance(1.0);
    EXPECT_FALSE(s.JumpPopUp()->gameObject().activeSelf());
    EXPECT_FALSE(s.HeightPopUp()->gameObject().activeSelf());
}

TEST(HudScene, AWinResetsTheHeightCounterWithItsEffect) {
    HudScene s;
    s.Build(true);
    s.gm->UpdateMaxJumpHeight(2500);
    EXPECT_EQ(s.Height()->text, "25.0m");
    // The game state drops to 100 at once while the label still has to count down, so the two
    // disagree until the count ends.
    s.gm->AddWin();
    EXPECT_EQ(s.Wins()->text, "1");
    EXPECT_FLOAT_EQ(s.gm->MaxJumpHeight, 100);
    EXPECT_EQ(s.Height()->text, "25.0m");  // the count starts from the height before the win
    EXPECT_EQ(s.Height()->faceColor(), s.ui->resetStartColor);
    // The colour flash runs slightly longer than the count, so the margin of 0.2 s is needed
    // before the face colour is back at white.
    s.w.Advance(s.ui->resetHeightDuration + 0.2);
    EXPECT_EQ(s.Height()->text, "1.0m");
    EXPECT_EQ(s.Height()->faceColor(), Color::White());
    EXPECT_EQ(s.Height()->transform().localScale(), Vec3(1));
}

TEST(HudScene, TheGrowthIsAnnouncedEveryTick) {
    HudScene s;
    // Growth comes in ticks of 5 s. The first takes 1000 to 1025, or 10.25 m, shown as 10.3m
    // because ties round up; the second reaches 1050, shown as 10.5m. The increment of 25 is 0.25
    // m and rounds up to 0.3 in the same way.
    s.Build(true, [](HudScene& h) { h.gm->autoMaxJumpHeightIncrement = 25; });
    EXPECT_EQ(s.Increment()->text, "");
    s.w.Advance(5.0);
    EXPECT_EQ(s.Increment()->text, "+0.3 m/per second");
    EXPECT_EQ(s.Height()->text, "10.3m");  // 1025 height units
    s.w.Advance(5.0);
    EXPECT_EQ(s.Height()->text, "10.5m");
}

TEST(HudScene, TheHudWithoutManagersStillRuns) {
    HudScene s;
    s.Build(false);
    s.w.Advance(1);
    EXPECT_EQ(s.Wins()->text, "0");
}

// ---------------------------------------------------------------- the settings overlay

TEST(HudScene, TheSettingsButtonOpensAndTheCloseButtonClosesTheOverlay) {
    HudScene s;
    // The banner is put up before the scene starts, so that opening the overlay has something to
    // hide and closing it something to bring back.
    s.Build(true, [](HudScene& h) { h.w->CreateObject("Ads")->AddComponent<AdsManager>()->ShowStickyBanner(); });
    // Must come before the clicks, because the screen rectangles they aim at depend on the screen
    // size.
    s.w.ui().SetScreenSize({1080, 1920});
    // Clicks the centre of the object at path. Press and release fall into separate steps so that
    // the UI sees the button go down and then up. A failed ASSERT_NE leaves this lambda only, and
    // the test body carries on.
    auto click = [&](const char* path) {
        GameObject* g = s.w->Find(path);
        ASSERT_NE(g, nullptr) << path;
        Vec2 at = g->GetComponent<RectTransform>()->screenRect().center();
        s.w.input().SetMousePosition(at);
        s.w.input().HoldMouseButton(0);
        s.w.Step();
        s.w.input().ReleaseMouseButton(0);
        s.w.Step();
    };
    click("HUD/SettingsButton");
    EXPECT_TRUE(s.ui->isSettingsOpen());
    EXPECT_FALSE(s.hud->activeSelf());
    EXPECT_FALSE(AdsManager::Instance()->isBannerShown);
    click("Settings/Panel/CloseButton");
    EXPECT_FALSE(s.ui->isSettingsOpen());
    EXPECT_TRUE(s.hud->activeSelf());
    EXPECT_TRUE(AdsManager::Instance()->isBannerShown);
}

// Pointers into the world of one HudScene, not to be used after that scene is gone.
struct Screens {
    GameLevelsManager* levels = nullptr;
    StartShopManager* shop = nullptr;
    GameObject* levelScreen = nullptr;
    GameObject* shopScreen = nullptr;
};

// Each manager sits on an object of its own, apart from the screen it controls, so hiding a screen
// leaves its manager active. Call it from the tweak of Build, so that the managers exist before
// anything starts.
Screens AddScreens(HudScene& h) {
    Screens sc;
    sc.levelScreen = h.w->CreateObject("LevelSelection");
    sc.shopScreen = h.w->CreateObject("CharacterSelection");
    sc.levels = h.w->CreateObject("Levels")->AddComponent<GameLevelsManager>();
    sc.levels->startScreenCanvas = sc.levelScreen;
    sc.shop = h.w->CreateObject("Shop")->AddComponent<StartShopManager>();
    sc.shop->startShopUI = sc.shopScreen;
    return sc;
}

TEST(HudScene, TheOverlayBringsBackOnlyTheScreensThatWereVisible) {
    struct Case {
        bool levelVisible;
        bool shopVisible;
    };
    // The case with both screens hidden catches an overlay that simply switches everything on when
    // it closes.
    for (Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        HudScene s;
        Screens sc;
        s.Build(false, [&](HudScene& h) { sc = AddScreens(h); });
        sc.levelScreen->SetActive(c.levelVisible);
        sc.shopScreen->SetActive(c.shopVisible);
        s.ui->ToggleSettingsMenu();
        EXPECT_FALSE(sc.levelScreen->activeSelf());
        EXPECT_FALSE(sc.shopScreen->activeSelf());
        EXPECT_TRUE(s.Settings()->activeSelf());
        s.ui->ToggleSettingsMenu();
        EXPECT_EQ(sc.levelScreen->activeSelf(), c.levelVisible);
        EXPECT_EQ(sc.shopScreen->activeSelf(), c.shopVisible);
        EXPECT_FALSE(s.Settings()->activeSelf());
        EXPECT_TRUE(s.hud->activeSelf());
    }
}

TEST(HudScene, SecondaryScreens) {
    HudScene s;
    Screens sc;
    s.Build(false, [&](HudScene& h) {
        sc = AddScreens(h);
        // Controls begin disabled so that the last check of this test sees a change and not the
        // starting state.
        h.w->CreateObject("Input")->AddComponent<PlayerInputManager>()->DisablePlayerControls();
    });
    sc.shopScreen->SetActive(false);
    s.ui->ToggleSettingsMenu();
    // Called with the overlay still open: it has to close the settings as well as swap the level
    // screen for the shop.
    s.ui->ShowCharacterSelection();
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Info, "UIManager: Скрываем UI выбора локации"));
    EXPECT_FALSE(sc.levelScreen->activeSelf());
    EXPECT_TRUE(sc.shopScreen->activeSelf());
    EXPECT_FALSE(s.ui->isSettingsOpen());

    s.ui->ShowLevelSelection();
    EXPECT_FALSE(sc.shopScreen->activeSelf());
    EXPECT_TRUE(sc.levelScreen->activeSelf());

    // Saving reads the screen's current state, so it must happen before the screen is hidden;
    // restoring then acts on the saved flag.
    s.ui->SaveLevelSelectionState();
    EXPECT_TRUE(s.ui->wasLevelSelectionActive);
    sc.levelScreen->SetActive(false);
    s.ui->RestoreLevelSelectionIfNeeded();
    EXPECT_TRUE(sc.levelScreen->activeSelf());

    s.ui->HideAllSecondaryUI();
    EXPECT_FALSE(sc.levelScreen->activeSelf());
    EXPECT_FALSE(sc.shopScreen->activeSelf());
    EXPECT_TRUE(s.hud->activeSelf());
    EXPECT_TRUE(PlayerInputManager::Instance()->controlsEnabled);
}

// ---------------------------------------------------------------- layout and dump

TEST(HudScene, EveryElementFitsPortraitAndLandscapeScreensWithoutOverlap) {
    for (Vec2 screen : {Vec2(1080, 1920), Vec2(1280, 720), Vec2(720, 1280), Vec2(2400, 1080)}) {
        HudScene s;
        s.Build(false);
        s.w.ui().SetScreenSize(screen);
        const char* top[] = {"HUD/WinsCounter",    "HUD/JumpsCounter", "HUD/HeightCounter", "HUD/HeightIncrement",
                             "HUD/SettingsButton", "HUD/PlayerNickName", "HUD/CurrentHeight"};
        std::vector<UIRect> rects;
        for (const char* path : top) {
            UIRect r = s.w->Find(path)->GetComponent<RectTransform>()->screenRect();
            EXPECT_GE(r.x, 0) << path << " on " << screen.x << "x" << screen.y;
            EXPECT_GE(r.y, 0) << path;
            EXPECT_LE(r.xMax(), screen.x) << path;
            EXPECT_LE(r.yMax(), screen.y) << path;
            // The smallest height allowed scales with the screen: 38.4 pixels at a height of 1920,
            // 14.4 at 720.
            EXPECT_GE(r.height, screen.y * 0.02f) << path << " is too small to read";
            rects.push_back(r);
        }
        // Compares each pair once. Rectangles overlap only if their intersection has both width
        // and height, so elements that merely share an edge pass.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(rects[i].Intersect(rects[j]).width > 0 && rects[i].Intersect(rects[j]).height > 0)
                    << top[i] << " overlaps " << top[j] << " on " << screen.x << "x" << screen.y;
    }
}

TEST(HudScene, TheDumpTellsWhatTheHudShows) {
    {
        // A world without a HUD yields a JSON null, not an object with empty fields.
        test::TestWorld empty;
        EXPECT_TRUE(HudDumpSection(empty.world()).is_null());
    }
    HudScene s;
    s.Build(true);
    // One extra jump takes the maximum from 3 to 4. The dump is read with no step in between, so
    // the pulse, the 4/4 display and the pop-up are all still running.
    s.gm->ApplyJumpBonus(1);
    nlohmann::ordered_json d = HudDumpSection(s.w.world());
    EXPECT_EQ(d["visible"], true);
    EXPECT_EQ(d["settingsOpen"], false);
    EXPECT_EQ(d["wins"], "0");
    EXPECT_EQ(d["jumps"], "4/4");
    EXPECT_EQ(d["maxJumpHeight"], "10.0m");
    EXPECT_EQ(d["showingJumpsLeft"], true);
    EXPECT_EQ(d["pulsing"], nlohmann::ordered_json::array({"jumps"}));
    EXPECT_EQ(d["nickname"], "SkyHopper007");
    EXPECT_EQ(d["jumpBonusMessage"], "+1 jump");
    EXPECT_TRUE(d["heightBonusMessage"].is_null());
    s.ui->ToggleSettingsMenu();
    // A dump is a snapshot, so it has to be taken again after the toggle.
    d = HudDumpSection(s.w.world());
    EXPECT_EQ(d["settingsOpen"], true);
    EXPECT_EQ(d["visible"], false);
}

}  // namespace
}  // namespace sky
