/*
 * Opens, closes and presses dialogs to check that one is shown at a time, and covers two layout
 * features next to them: insets at the screen edges and shrinking to fit. A dialog opens when its
 * object is activated. By the next step the UI has chosen the one to show by priority, and the
 * others stay open but suppressed, neither drawn nor hit. Tests therefore step after a change
 * before they look at the draw list, a raycast or the input. In the draw list later items lie
 * above earlier ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/ModalPanel.h"
#include "platform/ui/Text.h"
#include "UiTestScene.h"

namespace sky {
namespace {

// A scene with a full-screen "HUD" button below and dialogs that open and close by
// their objects' activity, as the game code does it.
struct ModalScene : test::UiTestScene {
    Button* hudButton = nullptr;

    ModalScene() {
        // Covering the whole screen, this button is what a raycast finds wherever no dialog is in
        // the way.
        hudButton = ButtonAt("HudButton", nullptr, {0, 0}, {1080, 1920});
        w.Step();
    }
    // Builds a dialog that starts hidden. Its Close button hides the panel in either case;
    // closable decides whether the panel knows that button, and with it whether Escape can close
    // the dialog.
    ModalPanel* Dialog(const char* name, int priority, bool closable = false) {
        GameObject* panel = Element(name, nullptr, {0, 0}, {600, 400});
        panel->AddComponent<Image>();
        auto* modal = panel->AddComponent<ModalPanel>();
        modal->priority = priority;
        Button* close = ButtonAt("Close", panel, {0, 0}, {200, 100});
        if (closable) modal->closeButton = close;
        close->onClick.AddListener([panel] { panel->SetActive(false); });
        // Hidden last, when the panel is complete, so that a test opens it by activating it.
        panel->SetActive(false);
        return modal;
    }
    // The dialogs with anything in this frame's draw list.
    std::vector<const GameObject*> Drawn(const std::vector<ModalPanel*>& panels) {
        std::vector<UIDrawItem> items;
        ui().BuildDrawList(items);
        std::vector<const GameObject*> out;
        for (ModalPanel* m : panels) {
            for (const UIDrawItem& item : items) {
                const GameObject* g = item.graphic ? &item.graphic->gameObject() : nullptr;
                // Climbs from the drawn graphic to the dialog's own object, so a child such as the
                // Close button counts as well. Reaching the root leaves g null, which means the
                // item belongs elsewhere.
                for (; g && g != &m->gameObject(); g = g->parent()) {}
                if (g) {
                    out.push_back(g);
                    // One item is enough; going on would list the same dialog twice.
                    break;
                }
            }
        }
        return out;
    }
};

// The first dialog opens before the second, and secondTakesTheScreen tells which of them should
// then be shown.
struct OrderCase {
    const char* name;
    int firstPriority;
    int secondPriority;
    bool secondTakesTheScreen;
};

class ModalOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ModalOrder, ALaterDialogReplacesOnlyALowerOneAndTheOtherComesBack) {
    const OrderCase& c = GetParam();
    ModalScene s;
    ModalPanel* first = s.Dialog("First", c.firstPriority);
    ModalPanel* second = s.Dialog("Second", c.secondPriority);
    first->gameObject().SetActive(true);
    // The first dialog must already be on screen when the second opens, otherwise nothing would be
    // replaced.
    s.w.Step();
    second->gameObject().SetActive(true);
    s.w.Step();
    ModalPanel* top = c.secondTakesTheScreen ? second : first;
    ModalPanel* waiting = c.secondTakesTheScreen ? first : second;
    EXPECT_TRUE(top->isShown());
    EXPECT_TRUE(waiting->isSuppressed());
    EXPECT_EQ(s.ui().shownModal(), top);
    // Both dialogs are open at this point, yet just one may leave anything in the draw list.
    auto drawn = s.Drawn({first, second});
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], &top->gameObject());
    // The waiting one is not hit-tested either: its place belongs to the shown one.
    const Vec2 centre = test::UiTestScene::Centre(&top->gameObject()) + Vec2(250, 150);
    // The point is (250, 150) from the centre: inside the 600 x 400 panel but clear of its 200 x
    // 100 Close button, so the panel itself is hit.
    GameObject* hit = s.ui().Raycast(centre);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit, &top->gameObject());

    top->gameObject().SetActive(false);
    // The waiting dialog was never closed, so it comes back without being activated again.
    s.w.Step();
    EXPECT_TRUE(waiting->isShown());
    drawn = s.Drawn({first, second});
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], &waiting->gameObject());
    waiting->gameObject().SetActive(false);
    s.w.Step();
    EXPECT_EQ(s.ui().shownModal(), nullptr);
    // With no dialog left, the same point reaches the button below.
    EXPECT_EQ(s.ui().Raycast(centre), &s.hudButton->gameObject());
}

// Only a strictly higher priority takes the screen. An equal one waits like a lower one, so
// dialogs of the same rank appear in the order they were opened.
INSTANTIATE_TEST_SUITE_P(Cases, ModalOrder,
                         ::testing::Values(OrderCase{"HigherReplaces", 1, 2, true},
                                           OrderCase{"EqualQueues", 2, 2, false},
                                           OrderCase{"LowerQueues", 2, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModalPanel, ADialogDrawsAboveTheCanvasItWasBuiltInAndOnlyASortedCanvasDrawsAboveIt) {
    ModalScene s;
    ModalPanel* dialog = s.Dialog("Dialog", 1);
    // A label built after the dialog in the same canvas, and a higher canvas below the modal layer.
    Text* later = s.Element("Later", nullptr, {0, 0}, {100, 100})->AddComponent<Text>();
    later->text = "later";
    GameObject* other = s.w->CreateObject("Other");
    // One below the modal layer, the closest a canvas can come and still be covered by a dialog.
    other->AddComponent<Canvas>()->sortOrder = ModalPanel::kSortOrder - 1;
    Image* otherImage = s.Element("OtherImage", other, {0, 0}, {100, 100})->AddComponent<Image>();
    // A fly-in under the dialog's canvas lifted above the dialogs.
    GameObject* flyIn = s.Element("FlyIn", nullptr, {0, 0}, {100, 100});
    auto* lifted = flyIn->AddComponent<Canvas>();
    // Lets the nested canvas sort by its own order rather than with the canvas it sits in.
    lifted->overrideSorting = true;
    lifted->sortOrder = ModalPanel::kSortOrder + 1;
    Text* flyText = flyIn->AddComponent<Text>();
    flyText->text = "+2";
    dialog->gameObject().SetActive(true);
    s.w.Step();

    std::vector<UIDrawItem> items;
    s.ui().BuildDrawList(items);
    // Gives a graphic's place in the draw list, or -1 when it is not drawn.
    auto index = [&](const Graphic* g) {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].graphic.Get() == g) return static_cast<int>(i);
        return -1;
    };
    const int dialogAt = index(dialog->GetComponent<Image>());
    // Without this check a missing dialog would give -1 and the comparisons below would mean
    // nothing.
    ASSERT_GE(dialogAt, 0);
    EXPECT_LT(index(later), dialogAt);
    EXPECT_LT(index(otherImage), dialogAt);
    EXPECT_GT(index(flyText), dialogAt);
    EXPECT_EQ(items[index(flyText)].sortOrder, ModalPanel::kSortOrder + 1);
    // The lifted canvas still lays out where it sits.
    EXPECT_EQ(items[index(flyText)].rect, flyIn->GetComponent<RectTransform>()->screenRect());
}

TEST(ModalPanel, ADialogOnACanvasAboveTheModalLayerKeepsThatCanvasOrder) {
    ModalScene s;
    // The advertisement screen: a dialog inside a canvas far above everything, and a
    // fly-in canvas between the modal layer and it.
    GameObject* top = s.w->CreateObject("Top");
    top->AddComponent<Canvas>()->sortOrder = 1000;
    GameObject* page = s.Element("Page", top, {0, 0}, {600, 400});
    Image* pageImage = page->AddComponent<Image>();
    // This panel is active from the start, so the first step already shows it.
    page->AddComponent<ModalPanel>()->priority = 1000;
    GameObject* between = s.w->CreateObject("Between");
    between->AddComponent<Canvas>()->sortOrder = ModalPanel::kSortOrder + 100;
    Image* betweenImage = s.Element("FlyIn", between, {0, 0}, {100, 100})->AddComponent<Image>();
    s.w.Step();

    std::vector<UIDrawItem> items;
    s.ui().BuildDrawList(items);
    int pageAt = -1, betweenAt = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].graphic.Get() == pageImage) pageAt = static_cast<int>(i);
        if (items[i].graphic.Get() == betweenImage) betweenAt = static_cast<int>(i);
    }
    ASSERT_GE(pageAt, 0);
    ASSERT_GE(betweenAt, 0);
    // If the dialog were moved down to the modal layer, the canvas 100 above that layer would
    // cover it.
    EXPECT_GT(pageAt, betweenAt);
    EXPECT_EQ(items[pageAt].sortOrder, 1000);
}

TEST(ModalPanel, APressHeldOnADialogThatGoesIntoTheQueueEndsWithoutAClick) {
    ModalScene s;
    ModalPanel* low = s.Dialog("Low", 1);
    ModalPanel* high = s.Dialog("High", 2);
    low->gameObject().SetActive(true);
    s.w.Step();
    Button* close = low->gameObject().FindChild("Close")->GetComponent<Button>();
    int clicks = 0;
    close->onClick.AddListener([&] { ++clicks; });
    const Vec2 at = test::UiTestScene::Centre(&close->gameObject());
    // The button is held, not clicked: the release comes only after the low dialog has been away
    // and returned.
    s.MouseDown(at);
    ASSERT_TRUE(close->isPressed());
    high->gameObject().SetActive(true);
    s.w.Step();
    // Going into the queue has to drop the press. If it stayed, the release below, over the same
    // button, would complete a click.
    EXPECT_FALSE(close->isPressed());
    high->gameObject().SetActive(false);
    s.w.Step();
    s.MouseUp(at);
    EXPECT_EQ(clicks, 0);
    // A click would also have run the Close listener and hidden this dialog.
    EXPECT_TRUE(low->isShown());
}

TEST(ModalPanel, EscapeClosesOnlyTheShownDialogAndOnlyWhenItIsClosable) {
    ModalScene s;
    // The closable dialog has the lower priority, so it waits behind the fixed one when both are
    // open.
    ModalPanel* closable = s.Dialog("Closable", 1, true);
    ModalPanel* fixed = s.Dialog("Fixed", 2, false);
    closable->gameObject().SetActive(true);
    fixed->gameObject().SetActive(true);
    s.w.Step();
    s.input().PressKey("escape");
    s.w.Step();
    EXPECT_TRUE(fixed->isShown()) << "not closable";
    EXPECT_TRUE(closable->isOpen()) << "not shown, so Escape is not its";
    // The key is still down for the game in this frame because no dialog made use of it.
    EXPECT_TRUE(s.input().KeyDown("escape")) << "an unanswered Escape stays the game's";
    // Moves past the frame of the first Escape, so the next press counts as a new one.
    s.w.Step();
    fixed->gameObject().SetActive(false);
    // The closable dialog has to be shown before it can answer Escape, and this step brings it up.
    s.w.Step();
    s.input().PressKey("escape");
    s.w.Step();
    EXPECT_FALSE(closable->isOpen());
    // A used Escape is taken out of the input, so one press cannot both close a dialog and act in
    // the game.
    EXPECT_FALSE(s.input().KeyDown("escape")) << "the dialog took it";
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Info, "UISystem: Escape закрывает 'Canvas/Closable'"));
    // With nothing open Escape does nothing here.
    s.w.Step();
    s.input().PressKey("escape");
    s.w.Step();
    EXPECT_TRUE(s.input().KeyDown("escape"));
}

TEST(ModalPanel, APressThatLandsOnTheUiIsTheUisAlone) {
    ModalScene s;
    // The button fills the screen, so the "over nothing" half of the test needs it gone.
    s.hudButton->gameObject().SetActive(false);
    ModalPanel* dialog = s.Dialog("Dialog", 1);
    dialog->gameObject().SetActive(true);
    s.w.Step();
    // On the panel but beside its Close button, at (790, 1110).
    const Vec2 onPanel = test::UiTestScene::Centre(&dialog->gameObject()) + Vec2(250, 150);
    // The right button and the wheel over the dialog do not reach the game...
    s.input().SetMousePosition(onPanel);
    s.input().HoldMouseButton(1);
    s.input().AddWheel({0, 1});
    s.w.Step();
    EXPECT_FALSE(s.input().MouseButton(1));
    EXPECT_EQ(s.input().MouseScrollDelta(), Vec2(0));
    s.input().ReleaseMouseButton(1);
    // The button must be fully up before it is pressed again elsewhere, or the second half would
    // go on with the first press.
    s.w.Step(2);
    // ...while over nothing they do.
    s.input().SetMousePosition({20, 20});
    s.input().HoldMouseButton(1);
    s.input().AddWheel({0, 1});
    s.w.Step();
    EXPECT_TRUE(s.input().MouseButton(1));
    EXPECT_EQ(s.input().MouseScrollDelta(), Vec2(0, 1));
}

TEST(SafeArea, CanvasesThatFitItLayOutInsideTheInsetsAndOthersUseTheWholeScreen) {
    test::UiTestScene s;
    s.canvas->fitSafeArea = true;
    // Anchored and pivoted at the top-left, so that the left and top insets show directly in its
    // position.
    GameObject* corner = s.Element("Corner", nullptr, {0, 0}, {100, 100}, {0, 1}, {0, 1});
    GameObject* free = s.w->CreateObject("Free");
    free->AddComponent<Canvas>()->referenceResolution = {1080, 1920};
    GameObject* freeCorner = s.Element("FreeCorner", free, {0, 0}, {100, 100}, {0, 1}, {0, 1});
    // The insets go left, right, bottom, top.
    s.ui().SetSafeAreaInsets({30, 10, 40, 80});
    // In by 30 from the left, and 80 down from the top before its own height of 100. The other
    // canvas did not ask for the insets and stays in the screen's corner.
    EXPECT_EQ(corner->GetComponent<RectTransform>()->screenRect(), UIRect(30, 1920 - 80 - 100, 100, 100));
    EXPECT_EQ(freeCorner->GetComponent<RectTransform>()->screenRect(), UIRect(0, 1820, 100, 100));
    // 1080 - 30 - 10 wide and 1920 - 40 - 80 high, starting at the left and bottom insets.
    EXPECT_EQ(s.ui().safeArea(), UIRect(30, 40, 1040, 1800));
    // A bad setting is refused and logged; the last good one stays.
    s.ui().SetSafeAreaInsets({-1, 0, 0, 0});
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "UISystem: отступы безопасной зоны"));
    // One negative value refuses the whole set, not just that side.
    EXPECT_EQ(s.ui().safeAreaInsets(), (UIInsets{30, 10, 40, 80}));
}

TEST(ShrinkToFit, ADialogTooTallShrinksAboutItsCentreAndItsHitAreaAndTextsWithIt) {
    // A landscape screen at half the reference: canvas units are half a pixel.
    test::UiTestScene s({960, 540}, {1920, 1080});
    GameObject* panel = s.Element("Panel", nullptr, {0, 0}, {800, 1200});
    auto* rect = panel->GetComponent<RectTransform>();
    rect->shrinkToFit = true;
    // In canvas units, kept free on either side.
    rect->fitMargin = 40;
    Text* label = s.Element("Label", panel, {0, 0}, {400, 100})->AddComponent<Text>();
    label->text = "x";
    UIRect r = rect->screenRect();
    const float scale = s.canvas->scaleFactor();
    ASSERT_NEAR(scale, 0.5f, 1e-6);
    // 1080 units less two margins of 40 hold it: 1000 of its 1200, so 5/6 of it in each direction.
    EXPECT_NEAR(r.height, 1000 * scale, 0.01f);
    EXPECT_NEAR(r.width, 800 * 5.0f / 6 * scale, 0.01f);
    EXPECT_NEAR(r.center().x, 480, 0.01f);
    EXPECT_NEAR(r.center().y, 270, 0.01f);
    // The shrunk panel is 500 pixels high, so 245 above the centre is inside and 255 outside. At
    // its full 600 pixels both would hit.
    EXPECT_TRUE(rect->ContainsScreenPoint(r.center() + Vec2(0, r.height * 0.49f)));
    EXPECT_FALSE(rect->ContainsScreenPoint(r.center() + Vec2(0, r.height * 0.51f)));
    std::vector<UIDrawItem> items;
    s.w.Step();
    s.ui().BuildDrawList(items);
    // The panel has no graphic of its own, so the label is the single item.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0].pixelScale, scale * 5.0f / 6, 1e-4);  // its label's font shrinks alike
    // It never grows on a roomy screen.
    rect->sizeDelta = {200, 200};
    // 200 units fit easily, so the factor stays at 1 although there is room for more.
    EXPECT_NEAR(rect->screenRect().height, 200 * scale, 0.01f);
}

}  // namespace
}  // namespace sky
