/*
 * Checks the part of the HUD that belongs to the player: the nickname, the current height and the
 * two bonus pop-ups. A pop-up call sets text, colour and zero scale at once, and a routine then
 * grows it, holds it and hides it again as the world advances. The tests follow that routine
 * through a normal run, an overlapping second call and a HUD hidden half way, and also start the
 * scene with the labels removed.
 */
#include <gtest/gtest.h>

#include "HudTestScene.h"
#include "platform/audio/RecordingAudioDevice.h"

namespace sky {
namespace {

using test::HudScene;

TEST(PlayerUIManager, WithoutAGameStateTheNicknameIsUnknownAndTheHeightZero) {
    HudScene s;
    s.Build(false);
    EXPECT_EQ(s.Nick()->displayText(), "Player Unknown");
    EXPECT_EQ(s.CurrentHeight()->text, "Height 0 m");
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "PlayerUIManager: GameManager.Instance не найден."));
    EXPECT_FALSE(s.HeightPopUp()->gameObject().activeSelf());
    EXPECT_FALSE(s.JumpPopUp()->gameObject().activeSelf());
    EXPECT_TRUE(s.player->audioSource);
}

TEST(PlayerUIManager, TheNicknameShowsTagsLiterally) {
    HudScene s;
    // Set before the start, so the first nickname shown already contains the tags.
    s.Build(true, [](HudScene& h) { h.gm->playerName = "<color=red><b>Eve</b></color>"; });
    Text* nick = s.Nick();
    EXPECT_EQ(nick->displayText(), "<color=red><b>Eve</b></color>");
    // A parsed tag would restyle the run or split the text. One run in the label's own style shows
    // that the name was taken as plain characters. The count is asserted first because the run is
    // read next.
    ASSERT_EQ(nick->runs().size(), 1u);
    EXPECT_EQ(nick->runs()[0].style.bold, nick->bold);
    EXPECT_EQ(nick->runs()[0].style.color, nick->color);
    EXPECT_EQ(nick->runs()[0].style.size, nick->fontSize);

    s.gm->playerName = "<size=200>Big</size>";
    s.player->UpdatePlayerNickName();
    EXPECT_EQ(nick->displayText(), "<size=200>Big</size>");
    // An empty name is shown as empty; the unknown-player text belongs to a missing game state.
    s.gm->playerName.clear();
    s.player->UpdatePlayerNickName();
    EXPECT_EQ(nick->displayText(), "");
}

TEST(PlayerUIManager, BonusMessageTexts) {
    struct Case {
        float amount;
        const char* text;
    };
    // Amounts are hundredths of a metre, shown with up to two decimals and no trailing zeros: 250
    // gives 2.5 and 1234 gives 12.34, where the height counter would round to 12.3.
    const Case heights[] = {{500, "+5m"}, {250, "+2.5m"}, {10, "+0.1m"}, {1234, "+12.34m"}, {0, "+0m"}};
    for (const auto& c : heights) {
        HudScene s;
        s.Build(false);
        s.player->ShowHeightBonusMessage(c.amount);
        EXPECT_EQ(s.HeightPopUp()->text, c.text) << c.amount;
        EXPECT_EQ(s.HeightPopUp()->color, Color(0, 1, 0, 1));
    }
    HudScene s;
    s.Build(false);
    s.player->ShowJumpBonusMessage(2);
    EXPECT_EQ(s.JumpPopUp()->text, "+2 jump");
    EXPECT_EQ(s.JumpPopUp()->color, Color(0, 0, 1, 1));
}

TEST(PlayerUIManager, APopUpGrowsStaysAndShrinksAway) {
    HudScene s;
    s.Build(false);
    // Drops what was recorded so far, so the list checked below holds the pop-up's clip alone.
    s.w.audio().Clear();
    Text* popUp = s.JumpPopUp();
    s.player->ShowJumpBonusMessage(1);
    EXPECT_TRUE(popUp->gameObject().activeSelf());
    EXPECT_EQ(popUp->transform().localScale(), Vec3(0));
    EXPECT_EQ(s.w.audio().PlayedClips(), std::vector<std::string>{"HeightBonus"});
    // The growth is over by 0.6 s, full size holds to at least 1.95 s, and the label is off soon
    // after 2.5 s.
    s.w.Advance(0.6);
    EXPECT_EQ(popUp->transform().localScale(), Vec3(1));
    s.w.Advance(1.35);  // 1.95 s
    EXPECT_EQ(popUp->transform().localScale(), Vec3(1));
    s.w.Advance(0.45);  // 2.4 s: shrinking
    EXPECT_LT(popUp->transform().localScale().x, 0.7f);
    EXPECT_TRUE(popUp->gameObject().activeSelf());
    s.w.Advance(0.15);  // 2.55 s
    EXPECT_FALSE(popUp->gameObject().activeSelf());
}

TEST(PlayerUIManager, ASecondPopUpIsCutShortByTheFirstsRoutine) {
    HudScene s;
    s.Build(false);
    Text* popUp = s.JumpPopUp();
    s.player->ShowJumpBonusMessage(1);
    s.w.Advance(1.0);
    s.player->ShowJumpBonusMessage(3);
    EXPECT_EQ(popUp->text, "+3 jump");
    EXPECT_EQ(popUp->transform().localScale(), Vec3(0));  // grows again from nothing
    // The second pop-up is only 1.6 s old here and alone would still be at full size. The first
    // routine, ending about 2.5 s after its own start, has switched the shared label off.
    s.w.Advance(1.6);  // 2.6 s after the first
    EXPECT_FALSE(popUp->gameObject().activeSelf());
    s.w.Advance(2.0);  // the second routine runs out harmlessly
    EXPECT_FALSE(popUp->gameObject().activeSelf());
}

TEST(PlayerUIManager, APopUpCaughtByHidingTheHudIsNotLeftOnScreen) {
    HudScene s;
    s.Build(false);
    s.player->ShowHeightBonusMessage(500);
    s.w.Advance(0.3);
    // Hiding the HUD ends its routines, so nothing is left to switch the pop-up off when its time
    // is up. That has to be made good when the HUD is shown again.
    s.hud->SetActive(false);
    s.w.Advance(3.0);
    s.hud->SetActive(true);
    s.w.Step();
    EXPECT_FALSE(s.HeightPopUp()->gameObject().activeSelf());
    s.player->ShowHeightBonusMessage(100);  // and pops up as usual afterwards
    EXPECT_TRUE(s.HeightPopUp()->gameObject().activeSelf());
}

TEST(PlayerUIManager, MissingLabelsLogAndDoNotCrash) {
    HudScene s;
    // Removed before the start, so the check made while starting reports them too.
    s.Build(false, [](HudScene& h) {
        h.player->JumpBonusMessageText = nullptr;
        h.player->HeightBonusMessageText = nullptr;
        h.player->CurrentHeightText = nullptr;
        h.player->PlayerNickName = nullptr;
    });
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "PlayerUIManager: Все элементы UI"));
    s.player->ShowJumpBonusMessage(1);
    s.player->ShowHeightBonusMessage(100);
    s.player->UpdateCurrentHeight(500);
    s.player->UpdatePlayerNickName();
    s.player->DisplayBonusMessage(nullptr, "+1 jump", Color::White());
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "ShowJumpBonusMessage: JumpBonusMessageText не назначен."));
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "ShowHeightBonusMessage: HeightBonusMessageText не назначен."));
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Error, "DisplayBonusMessage: messageText is null."));
    // Lets anything the calls may have started run to its end without the labels.
    s.w.Advance(3);
}

}  // namespace
}  // namespace sky
