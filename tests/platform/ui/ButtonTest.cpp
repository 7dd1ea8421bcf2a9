/*
 * Sends simulated mouse and touch input, and direct Click calls, to buttons in a small UI scene
 * and checks which events come out. Each test builds its own UiTestScene, counts events in
 * listeners that capture local counters by reference, and then compares the counters. The pointer
 * tests depend on order: a press picks the button, moves change whether it shows as pressed, and
 * the release decides between a click and a plain up. The later tests cover presses refused by a
 * lock and the tint after a graphic is replaced.
 */
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "UiTestScene.h"

namespace sky {
namespace {

TEST(Button, AClickReleasedInsideFiresOnce) {
    test::UiTestScene s;
    // With the default scene the button is centred on (540, 960) and covers x 440..640, y
    // 910..1010. The press at (540, 960) and the release at (560, 970) are different points but
    // both inside, so a small move still clicks.
    Button* b = s.ButtonAt("Play", nullptr, {0, 0}, {200, 100});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    s.MouseDown({540, 960});
    EXPECT_EQ(clicks, 0);
    s.MouseUp({560, 970});
    EXPECT_EQ(clicks, 1);
    // Three idle frames would expose a click repeated from leftover pointer state.
    s.w.Step(3);
    EXPECT_EQ(clicks, 1);
}

TEST(Button, ReleasedOutsideGetsItsUpButNoClick) {
    test::UiTestScene s;
    Button* b = s.ButtonAt("Play", nullptr, {0, 0}, {200, 100});
    // Placed 300 higher, this button covers y 1210..1310, so the release at (540, 1260) is at its
    // centre.
    Button* other = s.ButtonAt("Other", nullptr, {0, 300}, {200, 100});
    int clicks = 0, downs = 0, ups = 0, otherClicks = 0, otherUps = 0;
    b->onClick.AddListener([&] { ++clicks; });
    b->onPointerDown.AddListener([&](const PointerEvent& e) {
        ++downs;
        EXPECT_EQ(e.pointerId, kMousePointerId);
    });
    b->onPointerUp.AddListener([&](const PointerEvent&) { ++ups; });
    other->onClick.AddListener([&] { ++otherClicks; });
    other->onPointerUp.AddListener([&](const PointerEvent&) { ++otherUps; });
    s.MouseDown({540, 960});
    s.MouseMove({540, 1260});
    s.MouseUp({540, 1260});  // over the other button
    EXPECT_EQ(downs, 1);
    // The up belongs to the button that took the press, wherever the pointer ends, so a listener
    // can pair its downs and ups. The button under the release gets neither an up nor a click.
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(otherClicks, 0);
    EXPECT_EQ(otherUps, 0);
}

TEST(Button, ARemovedListenerNoLongerFires) {
    test::UiTestScene s;
    Button* b = s.ButtonAt("Play", nullptr, {0, 0}, {200, 100});
    int first = 0, second = 0;
    EventToken t1 = b->onClick.AddListener([&] { ++first; });
    b->onClick.AddListener([&] { ++second; });
    s.Click({540, 960});
    EXPECT_TRUE(b->onClick.RemoveListener(t1));
    // A successful removal also resets the caller's token, which is why the second call with it
    // finds nothing and returns false.
    EXPECT_FALSE(t1);
    EXPECT_FALSE(b->onClick.RemoveListener(t1));  // twice is harmless
    s.Click({540, 960});
    EXPECT_EQ(first, 1);
    // The second listener ran for both clicks, so removing the first did not disturb it. The third
    // click comes after RemoveAllListeners and leaves the count at 2.
    EXPECT_EQ(second, 2);
    b->onClick.RemoveAllListeners();
    s.Click({540, 960});
    EXPECT_EQ(second, 2);
    EXPECT_EQ(b->onClick.ListenerCount(), 0u);
}

TEST(Button, ListenersAddedDuringAClickRunFromTheNextClick) {
    test::UiTestScene s;
    Button* b = s.ButtonAt("Play", nullptr, {0, 0}, {200, 100});
    int added = 0, selfRemoving = 0;
    // Declared before the listener because the lambda captures it by reference and reads it only
    // when clicked, after AddListener has filled it in.
    EventToken self;
    b->onClick.AddListener([&] {
        // Every click adds one more listener while the event is being raised. After two clicks two
        // have been added, but only the first has had a later click to run on.
        b->onClick.AddListener([&] { ++added; });
    });
    self = b->onClick.AddListener([&] {
        ++selfRemoving;
        // The listener removes itself while it is running; the event must finish that round and
        // leave it out of the next.
        b->onClick.RemoveListener(self);
    });
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(added, 0);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(added, 1);  // the one added by the first click
    EXPECT_EQ(selfRemoving, 1);
}

TEST(Button, NonInteractableButtonsDoNotFire) {
    test::UiTestScene s;
    Button* b = s.ButtonAt("Play", nullptr, {0, 0}, {200, 100});
    int clicks = 0, downs = 0;
    b->onClick.AddListener([&] { ++clicks; });
    b->onPointerDown.AddListener([&](const PointerEvent&) { ++downs; });
    b->interactable = false;
    s.Click({540, 960});
    EXPECT_FALSE(b->Click());
    // The message names the object by its path from the canvas, so renaming either object in the
    // scene breaks this check.
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "Button: 'Canvas/Play' не интерактивна, нажатие пропущено"));
    // A locked group has the same effect.
    b->interactable = true;
    // The group sits on the canvas object, an ancestor of the button, so the lock has to be
    // inherited. The button's own flag is set back to true first, leaving the group as the only
    // cause.
    auto* group = s.canvasObject->AddComponent<CanvasGroup>();
    group->interactable = false;
    s.Click({540, 960});
    EXPECT_FALSE(b->Click());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(downs, 0);
    // It still blocks what lies beneath.
    EXPECT_EQ(s.ui().Raycast({540, 960}), &b->gameObject());
    group->interactable = true;
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(clicks, 1);
}

TEST(Button, InactiveButtonsAreSkippedByPointersAndByCode) {
    test::UiTestScene s;
    Button* b = s.ButtonAt("Play", nullptr, {0, 0}, {200, 100});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // Unlike a locked button, an inactive one has its own warning text, checked below.
    b->gameObject().SetActive(false);
    s.Click({540, 960});
    EXPECT_FALSE(b->Click());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "Button: 'Canvas/Play' неактивна, нажатие пропущено"));
}

TEST(Button, ALabelOnTheButtonPassesTheClickUp) {
    test::UiTestScene s;
    Button* b = s.ButtonAt("Play", nullptr, {0, 0}, {200, 100});
    // The label is a child of 180 x 80 inside the 200 x 100 button, so it covers the point that is
    // clicked.
    auto* label = s.Element("Label", &b->gameObject(), {0, 0}, {180, 80})->AddComponent<Text>();
    label->text = "PLAY";
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // The topmost hit is the label, which has no Button of its own. The click counts only because
    // it is passed up to the parent.
    EXPECT_EQ(s.ui().Raycast({540, 960}), &label->gameObject());
    s.Click({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST(Button, PressedStateTintsTheTargetGraphic) {
    test::UiTestScene s;
    Button* b = s.ButtonAt("Play", nullptr, {0, 0}, {200, 100});
    Image* img = b->GetComponent<Image>();
    s.MouseDown({540, 960});
    EXPECT_TRUE(b->isPressed());
    EXPECT_EQ(b->currentState(), SelectionState::Pressed);
    EXPECT_EQ(img->tint, b->pressedColor);
    // Being pressed takes both a held pointer and that pointer over the button. Leaving gives the
    // normal tint back, and returning without a new press restores the pressed one.
    s.MouseMove({900, 100});  // still held, but off the button
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(img->tint, b->normalColor);
    s.MouseMove({540, 960});
    EXPECT_TRUE(b->isPressed());
    s.MouseUp({540, 960});
    EXPECT_FALSE(b->isPressed());
    EXPECT_EQ(img->tint, b->normalColor);
    b->interactable = false;
    // The flag changes with no pointer event to go with it, so a frame is run before the tint is
    // checked.
    s.w.Step();
    EXPECT_EQ(img->tint, b->disabledColor);
    EXPECT_EQ(img->DrawColor(), b->disabledColor);
}

TEST(Button, EachFingerClicksOnItsOwn) {
    test::UiTestScene s;
    // The buttons cover x 140..340 and x 740..940, so the touches at x 240 and x 840 each land on
    // the centre of one.
    Button* left = s.ButtonAt("Left", nullptr, {-300, 0}, {200, 200});
    Button* right = s.ButtonAt("Right", nullptr, {300, 0}, {200, 200});
    int l = 0, r = 0;
    left->onClick.AddListener([&] { ++l; });
    right->onClick.AddListener([&] { ++r; });
    s.input().BeginTouch(0, {240, 960});
    s.w.Step();
    s.input().BeginTouch(1, {840, 960});
    s.w.Step();
    EXPECT_TRUE(left->isPressed());
    EXPECT_TRUE(right->isPressed());
    // Finger 1 lifts while finger 0 still holds the left button, so only the right one may click.
    s.input().EndTouch(1);
    s.w.Step();
    EXPECT_EQ(r, 1);
    EXPECT_EQ(l, 0);
    s.input().CancelTouch(0);  // a cancelled touch never clicks
    s.w.Step();
    EXPECT_EQ(l, 0);
    EXPECT_FALSE(left->isPressed());
}

TEST(Button, TouchesTakeOverFromTheMouse) {
    test::UiTestScene s;
    Button* b = s.ButtonAt("Play", nullptr, {0, 0}, {200, 100});
    int clicks = 0, ups = 0;
    b->onClick.AddListener([&] { ++clicks; });
    b->onPointerUp.AddListener([&](const PointerEvent& e) {
        ++ups;
        // Checked inside the listener, so any up that was not cancelled would fail the test.
        EXPECT_TRUE(e.canceled);
    });
    s.input().simulateMouseWithTouches = false;
    s.MouseDown({540, 960});
    // The finger lands away from the button, so the up counted next can only come from the mouse
    // press being ended.
    s.input().BeginTouch(0, {10, 10});
    s.w.Step();  // the mouse press ends, cancelled
    EXPECT_EQ(ups, 1);
    // The real release is over the button, but its press has already been cancelled, so it must
    // not click.
    s.MouseUp({540, 960});
    EXPECT_EQ(clicks, 0);
}

TEST(Button, ASimulatedMouseDoesNotClickTwice) {
    test::UiTestScene s;
    Button* b = s.ButtonAt("Play", nullptr, {0, 0}, {200, 100});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    s.input().BeginTouch(0, {540, 960});
    s.w.Step();
    s.input().EndTouch(0);
    // Extra frames give a second click, from a mouse that follows the touch, time to show up in
    // the count.
    s.w.Step(4);
    EXPECT_EQ(clicks, 1);
}

TEST(Button, ClickingALaterDestroyedButtonIsSafe) {
    test::UiTestScene s;
    Button* b = s.ButtonAt("Close", nullptr, {0, 0}, {200, 100});
    int clicks = 0;
    b->onClick.AddListener([&] {
        ++clicks;
        // The button is destroyed from inside its own click event. After the first click b may
        // dangle, so the test uses only screen positions from there on.
        s.w->Destroy(&b->gameObject());
    });
    s.Click({540, 960});
    s.Click({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(s.ui().Raycast({540, 960}), nullptr);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// A press the button refused (it was locked when the pointer went down) must give
// no up and no click, whatever happens to the lock before the release.
struct RefusedCase {
    // Becomes the last part of the test name, so GoogleTest needs it unique and made of letters,
    // digits and underscores.
    const char* name;
    bool unlockBeforeRelease;
    bool lockWithGroup;
};

class RefusedPress : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPress, GivesNeitherAnUpNorAClick) {
    const RefusedCase& c = GetParam();
    test::UiTestScene s;
    Button* b = s.ButtonAt("Play", nullptr, {0, 0}, {200, 100});
    int clicks = 0, downs = 0, ups = 0;
    b->onClick.AddListener([&] { ++clicks; });
    b->onPointerDown.AddListener([&](const PointerEvent&) { ++downs; });
    b->onPointerUp.AddListener([&](const PointerEvent&) { ++ups; });
    // A null group means the lock is the button's own flag; the branches below use it to pick
    // which one to change.
    CanvasGroup* group = c.lockWithGroup ? s.canvasObject->AddComponent<CanvasGroup>() : nullptr;
    if (group) group->interactable = false;
    else b->interactable = false;
    s.MouseDown({540, 960});
    // Unlocking while the pointer is held must not turn the refused press into an accepted one.
    if (c.unlockBeforeRelease) {
        if (group) group->interactable = true;
        else b->interactable = true;
    }
    s.MouseUp({540, 960});
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(clicks, 0);
    // The next, accepted press pairs its down and up and clicks once.
    if (group) group->interactable = true;
    else b->interactable = true;
    s.Click({540, 960});
    // Counts of exactly one show that the refused press left nothing behind to be delivered with
    // this one.
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedPress,
                         ::testing::Values(RefusedCase{"StaysLocked", false, false},
                                           RefusedCase{"UnlockedWhileHeld", true, false},
                                           RefusedCase{"GroupStaysLocked", false, true},
                                           RefusedCase{"GroupUnlockedWhileHeld", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
// The button's own graphic, found once, is looked for again after it is destroyed: a
// graphic added in its place takes the tints.
TEST(Button, AReplacedOwnGraphicTakesTheTints) {
    test::UiTestScene s;
    Button* b = s.ButtonAt("Play", nullptr, {0, 0}, {200, 100});
    b->interactable = false;
    // This frame makes the button find and tint its first image, so the later check covers a
    // replacement and not a first search.
    s.w.Step();
    Image* first = b->GetComponent<Image>();
    EXPECT_EQ(first->tint, b->disabledColor);
    // Only the Image component is destroyed. The frame that follows runs the button with no
    // graphic at all before the new one is added.
    s.w->Destroy(first);
    s.w.Step();
    Image* second = b->gameObject().AddComponent<Image>();
    s.w.Step();
    EXPECT_EQ(second->tint, b->disabledColor);
}

}  // namespace sky
