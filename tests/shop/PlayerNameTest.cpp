/*
 * Follows a player name from typed text to the game state and the HUD. A table tests the cleaning
 * alone; the scene then joins an input field, the name changer and a HUD label. An applied name is
 * cleaned and compared with the current one, and only a different, non-blank name is stored, shown
 * and reported.
 */
#include <gtest/gtest.h>

#include "ShopScene.h"
#include "hud/PlayerUIManager.h"
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "shop/PlayerNameText.h"
#include "shop/ShopPlayerNameChanger.h"

namespace sky::test {
namespace {

TEST(PlayerNameText, TypedNamesAreCleanedTrimmedAndCapped) {
    // The cap is 20 characters, not bytes: the case in two-byte letters has 19 characters in 34
    // bytes and stays whole. Control characters and invalid bytes vanish without leaving a space.
    // Trimming also follows the cut: the nineteen-character case has a space as its 20th, which
    // goes too.
    const std::pair<std::string, std::string> cases[] = {
        {"  Bob  ", "Bob"},
        {"   ", ""},
        {"A\tB\nC\x7f", "ABC"},
        {"Bad\xff\xfe byte", "Bad byte"},
        {"<b>Boss</b>", "<b>Boss</b>"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
        {"\xd0\x98\xd0\xb3\xd1\x80\xd0\xbe\xd0\xba \xd0\x98\xd0\xb3\xd1\x80\xd0\xbe\xd0\xba \xd0\x98\xd0\xb3\xd1\x80\xd0\xbe\xd0\xba!!",
         "\xd0\x98\xd0\xb3\xd1\x80\xd0\xbe\xd0\xba \xd0\x98\xd0\xb3\xd1\x80\xd0\xbe\xd0\xba \xd0\x98\xd0\xb3\xd1\x80\xd0\xbe\xd0\xba!!"},
        {"nineteen characters X", "nineteen characters"},  // the cut leaves no trailing space
        {"\xc2\x85tail", "tail"},                           // a C1 control
    };
    for (const auto& [typed, kept] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(CleanPlayerName(typed), kept);
    }
}

struct NameScene : ShopBase {
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* nick = nullptr;
    ShopPlayerNameChanger* changer = nullptr;

    NameScene() {
        w.Load([&](World& world) {
            AddManagers(world, false);
            GameObject* f = world.CreateObject("NameInput");
            f->AddComponent<RectTransform>();
            field = f->AddComponent<InputField>();
            shown = world.CreateObject("Text", f)->AddComponent<Text>();
            shown->richText = false;
            field->textComponent = shown;
            changer = f->AddComponent<ShopPlayerNameChanger>();
            changer->nameInputField = field;
            auto* pui = hud->AddComponent<PlayerUIManager>();
            nick = world.CreateObject("PlayerNickName", hud)->AddComponent<Text>();
            nick->richText = false;
            pui->PlayerNickName = nick;
        });
        w.Step(2);
    }
    void Enter(const std::string& text) {
        field->SetText(text);
        changer->ApplyNameChange();
    }
};

TEST(PlayerName, ANameWithTagsShowsLiterallyAndLongOnesAreCapped) {
    NameScene s;
    EXPECT_EQ(s.field->text(), "SkyHopper007") << "filled from the game state";
    s.Enter("  <color=red>Red</color> Rider  ");
    // The outer spaces go before the cut, so the 20 kept are 11 of the opening tag, 3 of Red and 6
    // of the closing tag.
    EXPECT_EQ(s.gm->playerName, "<color=red>Red</colo");
    EXPECT_EQ(s.nick->text, s.gm->playerName);
    ASSERT_EQ(s.nick->runs().size(), 1u) << "no tag parsed on the HUD";
    EXPECT_EQ(s.nick->runs()[0].text, s.gm->playerName);
    EXPECT_EQ(s.Events("name_changed"), 1u);
}

TEST(PlayerName, BlankOrUnchangedNamesKeepTheOldOneAndReportNothing) {
    const char* cases[] = {"   ", "SkyHopper007", "  SkyHopper007 "};
    for (const char* typed : cases) {
        SCOPED_TRACE(typed);
        // Each case gets a new scene, since the log and the event count would otherwise carry
        // over.
        NameScene s;
        s.Enter(typed);
        EXPECT_EQ(s.gm->playerName, "SkyHopper007");
        EXPECT_TRUE(s.w.log().Contains("ShopPlayerNameChanger: Имя игрока не изменилось."));
        EXPECT_EQ(s.Events("name_changed"), 0u);
    }
}

TEST(PlayerName, EndingAnEditAppliesAChangedName) {
    NameScene s;
    s.field->ActivateInputField();
    s.w.input().TypeText(" Zed");
    // This frame lets the field take the text while it is still active. Ending the edit then
    // applies the name without a direct call to ApplyNameChange.
    s.w.Step();
    s.field->DeactivateInputField();
    s.w.Step();
    EXPECT_EQ(s.gm->playerName, "SkyHopper007 Zed");
}

}  // namespace
}  // namespace sky::test
