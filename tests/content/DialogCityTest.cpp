// The city's dialogs take the screen one at a time, whatever opens them in whatever
// order, and a press that starts on one never turns the camera.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hud/UIManager.h"
#include "platform/ui/RectTransform.h"
#include "player/CameraController.h"
#include "player/PlayerInputManager.h"
#include "save/GameDeathController.h"
#include "UiCity.h"

namespace sky {
namespace {

// The random test picks from this list by index, so a new entry also needs the limits 6 and 9
// there raised.
const char* const kDialogs[] = {"HUD/KeepHeightOffer", "PortalOffer/Panel", "HUD/RebirthPanel", "DeathOverlay",
                                "Settings", "HUD/LocationComplete"};

// The shown dialog, if any, is the one the rule picks among the open ones.
void ExpectOneDialogByTheRule(test::UiCity& city, const std::string& after) {
    std::vector<ModalPanel*> drawn = city.DrawnDialogs();
    // The message is evaluated only on failure, when there are at least two entries, so reading
    // drawn[1] is valid.
    ASSERT_LE(drawn.size(), 1u) << after << ": " << drawn[0]->gameObject().Path() << " and "
                                << drawn[1]->gameObject().Path();
    std::vector<ModalPanel*> open = city.w.ui().openModals();
    ModalPanel* best = nullptr;
    // The strict comparison keeps the first of several open dialogs with equal priority.
    for (ModalPanel* m : open)
        if (!best || m->priority > best->priority) best = m;
    if (!best) {
        EXPECT_TRUE(drawn.empty()) << after;
        return;
    }
    // A dialog under a hidden HUD is not open; every open one has a drawable place.
    ASSERT_EQ(drawn.size(), 1u) << after;
    // Priorities are compared, not the panels themselves, because two open dialogs may share the
    // highest priority and either may then be shown.
    EXPECT_EQ(drawn[0]->priority, best->priority) << after << ": " << drawn[0]->gameObject().Path();
}

struct SequenceCase {
    const char* name;
    bool mobile;
    uint32_t seed;
};

class DialogSequences : public ::testing::TestWithParam<SequenceCase> {};

// Walks through 300 random actions and checks the rule after each. The seed is fixed per case, so
// a failing step fails again at the same number on the next run.
TEST_P(DialogSequences, OnlyOneDialogIsEverOnScreen) {
    const SequenceCase& c = GetParam();
    test::UiCity city({1280, 720}, c.mobile);
    uint32_t state = c.seed;
    auto next = [&state](uint32_t n) {
        // The unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on
        // every platform.
        state = state * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat quickly, so they are dropped before the
        // remainder is taken. Seed 7 gives the state 1025555898, then 4006077 after the shift, and
        // 6 modulo 9: the first desktop action toggles the settings.
        return (state >> 8) % n;
    };
    for (int step = 0; step < 300; ++step) {
        // 0 to 5 pick a dialog, 6 toggles the settings, 7 presses escape and 8 waits.
        const uint32_t what = next(9);
        std::string did;
        if (what < 6) {
            GameObject* g = city.Find(kDialogs[what]);
            ASSERT_NE(g, nullptr) << kDialogs[what];
            // Two of the three values open the dialog, so several tend to be open at once, which
            // is the case worth testing. The choice may repeat the state the dialog already has.
            const bool open = next(3) != 0;
            g->SetActive(open);
            did = std::string(open ? "open " : "close ") + kDialogs[what];
        } else if (what == 6) {
            // The settings button's own action, which hides and shows the whole HUD.
            ASSERT_NE(UIManager::Instance(), nullptr);
            UIManager::Instance()->ToggleSettingsMenu();
            did = "toggle settings";
        } else if (what == 7) {
            city.w.input().PressKey("escape");
            did = "escape";
        } else {
            // Waits 0 to 3 frames on top of the step that follows every action.
            city.w.Step(static_cast<int>(next(4)));
            did = "wait";
        }
        // One frame lets the change take effect before the draw list is looked at.
        city.w.Step();
        ExpectOneDialogByTheRule(city, "step " + std::to_string(step) + " (" + did + ")");
        // A failed assertion in the helper returns only from the helper, so the loop has to stop
        // itself.
        if (HasFatalFailure()) return;
    }
}

// The last argument names each case after its name field. The names must be unique and free of
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, DialogSequences,
                         ::testing::Values(SequenceCase{"Desktop", false, 7}, SequenceCase{"Phone", true, 11},
                                           SequenceCase{"DesktopAgain", false, 1234}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialogCity, ADeathOverTheKeepHeightOfferTakesTheScreenAndGivesItBack) {
    test::UiCity city({2400, 1080}, true);
    GameObject* offer = city.Find("HUD/KeepHeightOffer");
    // The argument includes inactive objects in the search.
    auto* death = city.w->FindObjectOfType<GameDeathController>(true);
    ASSERT_NE(offer, nullptr);
    ASSERT_NE(death, nullptr);
    offer->SetActive(true);
    city.w.Step();
    ASSERT_EQ(city.DrawnDialogs().size(), 1u);
    EXPECT_EQ(&city.DrawnDialogs()[0]->gameObject(), offer);

    death->SetDeathOverlayVisible(true);
    city.w.Step();
    ASSERT_EQ(city.DrawnDialogs().size(), 1u);
    EXPECT_EQ(city.DrawnDialogs()[0]->gameObject().name, "DeathOverlay");
    // The offer's buttons are not under a finger while it waits.
    Vec2 yes = city.Find("HUD/KeepHeightOffer/YesButton")->GetComponent<RectTransform>()->screenRect().center();
    GameObject* hit = city.w.ui().Raycast(yes);
    ASSERT_NE(hit, nullptr);
    // The hit may be a child deep inside a dialog, so every ancestor is compared with the offer,
    // not just the object hit.
    for (GameObject* g = hit; g; g = g->parent()) EXPECT_NE(g, offer);

    // The offer was never closed, so it must come back without being activated again.
    death->SetDeathOverlayVisible(false);
    city.w.Step();
    ASSERT_EQ(city.DrawnDialogs().size(), 1u);
    EXPECT_EQ(&city.DrawnDialogs()[0]->gameObject(), offer);
}

TEST(DialogCity, TheDeathQuestionShowsWhileAnOfferHidesTheHud) {
    test::UiCity city({1080, 2400}, true);
    GameObject* hud = city.Find("HUD");
    auto* death = city.w->FindObjectOfType<GameDeathController>(true);
    ASSERT_NE(death, nullptr);
    hud->SetActive(false);  // as the portal offer does while it asks
    // The overlay is found at the root, not under the HUD, so hiding the HUD does not hide it.
    death->SetDeathOverlayVisible(true);
    city.w.Step();
    ASSERT_EQ(city.DrawnDialogs().size(), 1u);
    EXPECT_EQ(city.DrawnDialogs()[0]->gameObject().name, "DeathOverlay");
}

// A drag that starts on a dialog leaves the camera alone; the same drag on the open
// street turns it (so the test would see a leak).
struct DragCase {
    const char* name;
    bool mobile;
};

class DragOnADialog : public ::testing::TestWithParam<DragCase> {};

// Drags by (240, 60) in six equal moves, one per frame, with a finger on mobile or mouse button 1
// held on desktop, and returns the camera's yaw afterwards. The third move, for example, is at
// (120, 30) from the start. The press gets a frame of its own before moving, so the place where it
// began is registered first.
float DragAndReadYaw(test::UiCity& city, bool mobile, Vec2 from) {
    Input& in = city.w.input();
    const Vec2 to = from + Vec2(240, 60);
    if (mobile) {
        in.BeginTouch(3, from);
        city.w.Step();
        for (int i = 1; i <= 6; ++i) {
            in.MoveTouch(3, from + (to - from) * (static_cast<float>(i) / 6));
            city.w.Step();
        }
        in.EndTouch(3, to);
    } else {
        in.SetMousePosition(from);
        in.HoldMouseButton(1);
        city.w.Step();
        for (int i = 1; i <= 6; ++i) {
            in.SetMousePosition(from + (to - from) * (static_cast<float>(i) / 6));
            city.w.Step();
        }
        in.ReleaseMouseButton(1);
    }
    // Two more frames let movement that arrives late show in the yaw.
    city.w.Step(2);
    return PlayerInputManager::Instance()->cameraYaw;
}

TEST_P(DragOnADialog, DoesNotTurnTheCameraWhileTheStreetDoes) {
    const DragCase& c = GetParam();
    test::UiCity city({2400, 1080}, c.mobile);
    ASSERT_NE(PlayerInputManager::Instance(), nullptr);
    GameObject* panel = city.Find("HUD/RebirthPanel");
    panel->SetActive(true);
    city.w.Step();
    const Vec2 onPanel = panel->GetComponent<RectTransform>()->screenRect().center() + Vec2(0, 150);
    // Confirms that the interface is hit at this point; otherwise an unchanged yaw would prove
    // nothing about dialogs.
    ASSERT_NE(city.w.ui().Raycast(onPanel), nullptr);
    const float before = PlayerInputManager::Instance()->cameraYaw;
    // The comparison is exact, because a blocked drag must add nothing at all to the yaw.
    EXPECT_EQ(DragAndReadYaw(city, c.mobile, onPanel), before);
    // The wheel over it does not zoom either.
    auto* camera = CameraController::Instance();
    ASSERT_NE(camera, nullptr);
    if (!c.mobile) {
        const float distance = camera->currentDistance;
        city.w.input().SetMousePosition(onPanel);
        city.w.input().AddWheel({0, 3});
        // Thirty frames give a gradual zoom time to show.
        city.w.Step(30);
        EXPECT_EQ(camera->currentDistance, distance);
    }

    const Vec2 street(200, 540);
    GameObject* under = city.w.ui().Raycast(street);
    // The start point must be free of controls: either nothing is there or only the camera's drag
    // area.
    EXPECT_TRUE(!under || under->name == "DragArea");
    // The panel is still open here, so what matters is where the press starts, not whether a
    // dialog is shown. The yaw from before the first drag still serves, as that drag left it
    // unchanged.
    EXPECT_NE(DragAndReadYaw(city, c.mobile, street), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, DragOnADialog,
                         ::testing::Values(DragCase{"Desktop", false}, DragCase{"Phone", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky
