/*
 * Checks the way from raw touches, keys, mouse and wheel through the player's input manager to the
 * camera angles, zoom, jumps and movement. Tests queue input on the simulated devices, step the
 * world so that it is processed, and read the input manager, the camera and the player. Mobile
 * scenes bring a HUD with a stick, jump button, zoom slider and touch field, while desktop scenes
 * use keys and mouse. The last tests cover the special mode and the sensitivity settings, where a
 * bare input manager is enough.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "PlayerScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "player/TouchField.h"

namespace sky::test {
namespace {

PlayerSceneOptions Mobile(bool invertZoom = false) {
    PlayerSceneOptions o;
    o.mobile = true;
    o.invertZoom = invertZoom;
    return o;
}

// ---------------------------------------------------------------- touch field

enum class Op { FieldDown, StickDown, StickUp };
// One action of a case; finger is the touch id, which need not match the touch's place in the
// list.
struct TouchStep {
    Op op;
    int finger;
};
struct TouchOrderCase {
    const char* name;
    std::vector<TouchStep> steps;
    int fieldFinger;
    int stickFinger;  // -1: no finger on the stick when the field finger moves
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure instead of its raw bytes.
void PrintTo(const TouchOrderCase& c, std::ostream* os) { *os << c.name; }

class TouchOrders : public ::testing::TestWithParam<TouchOrderCase> {};

// The field follows its own finger wherever that finger sits in the touch list.
TEST_P(TouchOrders, FieldFollowsItsOwnFinger) {
    const TouchOrderCase& c = GetParam();
    PlayerScene s(Mobile());
    GameObject* stick = s.hud->FindChild("Joystick");
    auto* field = s.input->touchField.Get();
    ASSERT_NE(field, nullptr);
    const Vec2 stickAt = PlayerScene::Centre(stick);
    const Vec2 fieldAt{540, 1400};
    // Each action gets its own frame, so the fingers enter the touch list in the order the case
    // gives.
    for (const TouchStep& st : c.steps) {
        if (st.op == Op::FieldDown) s.w.input().BeginTouch(st.finger, fieldAt);
        if (st.op == Op::StickDown) s.w.input().BeginTouch(st.finger, stickAt);
        if (st.op == Op::StickUp) s.w.input().EndTouch(st.finger);
        s.w.Step();
    }
    ASSERT_TRUE(field->Pressed);
    ASSERT_EQ(field->PointerId, c.fieldFinger);
    // The angles are read after the presses, so only the drag below counts towards the
    // differences.
    const float yaw = s.input->cameraYaw, pitch = s.input->cameraPitch;

    // Both fingers move in the same frame by different amounts. A field that followed the wrong
    // one would report (-40, 10) instead of (30, -20).
    s.w.input().MoveTouch(c.fieldFinger, fieldAt + Vec2(30, -20));
    if (c.stickFinger >= 0) s.w.input().MoveTouch(c.stickFinger, stickAt + Vec2(-40, 10));
    s.w.Step();
    EXPECT_NEAR(field->TouchDist.x, 30, 1e-4);
    EXPECT_NEAR(field->TouchDist.y, -20, 1e-4);
    // TouchDist is the movement of one frame, so a frame without movement must bring it back to 0;
    // otherwise the camera would keep turning under a resting finger.
    s.w.Step();
    EXPECT_NEAR(field->TouchDist.x, 0, 1e-6);
    // The drag is counted once although two frames have passed: yaw gains 30 x 0.16 = 4.8 degrees.
    // Pitch takes the opposite sign of the vertical movement, so -20 adds 20 x 0.5 = 10.
    EXPECT_NEAR(s.input->cameraYaw, yaw + 30 * 0.16f, 1e-4);
    EXPECT_NEAR(s.input->cameraPitch, pitch + 20 * 0.5f, 1e-4);
    EXPECT_NEAR(s.cam->currentYaw, s.input->cameraYaw, 1e-5);
}

// Ids 2 and 5 with just two touches down catch a field that uses the id as a list index. Lifting
// the stick's finger moves the field's touch, id 1, to the front of the list. GoogleTest accepts
// only letters, digits and underscores in the generated names, and they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchOrders,
    ::testing::Values(TouchOrderCase{"FieldAlone", {{Op::FieldDown, 0}}, 0, -1},
                      TouchOrderCase{"StickFirstThenField", {{Op::StickDown, 0}, {Op::FieldDown, 1}}, 1, 0},
                      TouchOrderCase{"FieldFirstThenStick", {{Op::FieldDown, 1}, {Op::StickDown, 0}}, 1, 0},
                      TouchOrderCase{"IdBeyondTheListBehindAStick", {{Op::StickDown, 2}, {Op::FieldDown, 5}}, 5, 2},
                      TouchOrderCase{"StickLiftedLeavesTheFieldFirst",
                                     {{Op::StickDown, 0}, {Op::FieldDown, 1}, {Op::StickUp, 0}},
                                     1,
                                     -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TouchField, LiftingTheFingerOrHidingTheFieldLetsGo) {
    PlayerScene s(Mobile());
    auto* field = s.input->touchField.Get();
    s.w.input().BeginTouch(0, {540, 1400});
    s.w.Step();
    ASSERT_TRUE(field->Pressed);
    s.w.input().EndTouch(0);
    s.w.Step();
    EXPECT_FALSE(field->Pressed);

    s.w.input().BeginTouch(1, {540, 1400});
    s.w.Step();
    ASSERT_TRUE(field->Pressed);
    s.input->DisableCameraControls();  // hides the field while the finger is down
    // The finger is lifted while the field is hidden, so the field must already have let go by
    // itself; otherwise it would come back pressed by a finger that is gone.
    s.w.input().EndTouch(1);
    s.w.Step();
    s.input->EnableCameraControls();
    s.w.Step();
    EXPECT_FALSE(field->Pressed);
    EXPECT_EQ(field->TouchDist, Vec2(0));
}

TEST(TouchField, PitchNeverLeavesTheCameraRange) {
    PlayerScene s(Mobile());
    s.w.input().BeginTouch(0, {540, 1000});
    s.w.Step();
    for (int i = 0; i < 10; ++i) {
        // Each move of 90 asks for 90 x 0.5 = 45 degrees, so ten ask for 450 and run far past the
        // limit of 80. The limit is checked on every frame, not just at the end.
        s.w.input().MoveTouch(0, {540, 1000.0f - 90 * (i + 1)});  // dragging down tilts up
        s.w.Step();
        EXPECT_LE(s.input->cameraPitch, s.cam->maxPitch);
    }
    EXPECT_FLOAT_EQ(s.input->cameraPitch, 80);
    EXPECT_FLOAT_EQ(s.cam->currentPitch, 80);
}

// ---------------------------------------------------------------- mobile controls

TEST(MobileControls, ShownOnAPhoneAndTheButtonJumps) {
    PlayerScene s(Mobile());
    for (const char* name : {"Joystick", "JumpButton", "ZoomSlider"})
        EXPECT_TRUE(s.hud->FindChild(name)->activeInHierarchy()) << name;
    EXPECT_TRUE(s.input->touchField->gameObject().activeInHierarchy());
    EXPECT_FALSE(s.input->IsRunning());

    // The tap goes through the real touch path at the button's centre, down in one frame and up in
    // the next, and must give exactly one jump.
    const Vec2 at = PlayerScene::Centre(s.hud->FindChild("JumpButton"));
    s.w.input().BeginTouch(0, at);
    s.w.Step();
    s.w.input().EndTouch(0);
    s.w.Step();
    EXPECT_EQ(s.player->JumpCount(), 1);
}

TEST(MobileControls, SwitchingControlsHidesAndShowsThem) {
    PlayerScene s(Mobile());
    // activeSelf reads the object's own switch, whatever its parents' state, so it shows what the
    // input manager set on each control.
    auto shown = [&](const char* name) { return s.hud->FindChild(name)->activeSelf(); };
    GameObject* field = &s.input->touchField->gameObject();

    s.input->DisablePlayerControls();
    EXPECT_FALSE(shown("Joystick"));
    EXPECT_FALSE(shown("JumpButton"));
    EXPECT_FALSE(shown("ZoomSlider"));
    EXPECT_FALSE(field->activeSelf());
    // Camera controls switched off and on while the controls are off stay hidden.
    s.input->DisableCameraControls();
    s.input->EnableCameraControls();
    EXPECT_FALSE(field->activeSelf());
    s.input->EnablePlayerControls();
    EXPECT_TRUE(shown("Joystick"));
    EXPECT_TRUE(shown("JumpButton"));
    EXPECT_TRUE(shown("ZoomSlider"));
    EXPECT_TRUE(field->activeSelf());

    // The camera switch reaches only the touch field and the zoom slider; the joystick stays
    // visible, unlike with DisablePlayerControls.
    s.input->DisableCameraControls();
    EXPECT_TRUE(s.input->isCameraControlDisabled);
    EXPECT_FALSE(field->activeSelf());
    EXPECT_FALSE(shown("ZoomSlider"));
    EXPECT_TRUE(shown("Joystick"));
    s.input->EnableCameraControls();
    EXPECT_FALSE(s.input->isCameraControlDisabled);
    EXPECT_TRUE(field->activeSelf());
    EXPECT_TRUE(shown("ZoomSlider"));
}

TEST(MobileControls, ResetJoystickReleasesTheStick) {
    PlayerScene s(Mobile());
    auto* stick = s.input->leftJoystick.Get();
    const Vec2 centre = PlayerScene::Centre(&stick->gameObject());
    s.w.input().BeginTouch(0, centre);
    s.w.Step();
    s.w.input().MoveTouch(0, centre + Vec2(100, 0));
    s.w.Step();
    ASSERT_GT(stick->Horizontal(), 0.5f);
    // The finger is still down and no frame is stepped afterwards, so the reset itself must zero
    // the stick and the movement input.
    s.input->ResetJoystickAndCamera();
    EXPECT_EQ(stick->Direction(), Vec2(0));
    EXPECT_EQ(s.input->GetMovementInput(), Vec2(0));
}

struct SliderCase {
    const char* name;
    bool invert;
    float start;    // the slider's first value
    float moveTo;
    float distance;  // the camera's desired distance afterwards
};

void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }

class ZoomSlider : public ::testing::TestWithParam<SliderCase> {};

// Zoom follows the slider's change, not its position: from 5 to 8 adds 3 to the distance of 5.
// Inverted, the slider starts mirrored at 1 + 15 - 5 = 11, so moving it to 13 takes 2 off and
// gives 3, and moving it to 7 adds 4 and gives 9.
TEST_P(ZoomSlider, StartsAtTheCameraDistanceAndZoomsByItsChange) {
    const SliderCase& c = GetParam();
    PlayerScene s(Mobile(c.invert));
    Slider* slider = s.input->zoomSlider.Get();
    EXPECT_FLOAT_EQ(slider->minValue, 1);
    EXPECT_FLOAT_EQ(slider->maxValue, 15);
    EXPECT_FLOAT_EQ(slider->value(), c.start);
    EXPECT_FLOAT_EQ(s.input->lastSliderValue, c.start);
    // Giving the slider its first value must not zoom, so the camera still has its starting
    // distance.
    ASSERT_FLOAT_EQ(s.cam->desiredDistance, 5);
    slider->SetValue(c.moveTo);
    EXPECT_FLOAT_EQ(s.cam->desiredDistance, c.distance);
    // The next change is measured from this value; if it lagged behind, the same movement would be
    // applied again.
    EXPECT_FLOAT_EQ(s.input->lastSliderValue, c.moveTo);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoomSlider,
                         ::testing::Values(SliderCase{"RightMovesAway", false, 5, 8, 8},
                                           SliderCase{"LeftComesCloser", false, 5, 2, 2},
                                           SliderCase{"InvertedRightComesCloser", true, 11, 13, 3},
                                           SliderCase{"InvertedLeftMovesAway", true, 11, 7, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- desktop

TEST(DesktopControls, TouchControlsStayHidden) {
    PlayerScene s;
    EXPECT_FALSE(s.input->IsMobilePlatform());
    // No HUD in a desktop scene: build the controls anyway to see them hidden.
    GameObject* hud = s.w->CreateObject("HUD");
    hud->AddComponent<Canvas>();
    content::BuildMobileControls(s.w.world(), hud);
    for (const char* name : {"Joystick", "JumpButton", "ZoomSlider"})
        EXPECT_FALSE(hud->FindChild(name)->activeSelf()) << name;
    EXPECT_FALSE(s.input->touchField->gameObject().activeSelf());
}

TEST(DesktopControls, SpaceJumpsAndShiftRuns) {
    PlayerScene s;
    s.w.input().PressKey("space");
    s.w.Step();
    EXPECT_EQ(s.player->JumpCount(), 1);
    s.w.input().HoldKey("right shift");
    s.w.Step();
    EXPECT_TRUE(s.input->IsRunning());
}

TEST(DesktopControls, HoldingSpaceJumpsOnceNotTheWholeSeries) {
    // Only the press jumps: a held key past the 0.1 s cooldown must not spend the rest
    // of the series in the air.
    PlayerScene s;
    s.w.Step(5);
    ASSERT_TRUE(s.player->IsGrounded());
    s.w.input().HoldKey("space");
    s.w.Advance(0.6);  // six cooldowns, still rising from the 3 m jump
    EXPECT_FALSE(s.player->IsGrounded());
    EXPECT_EQ(s.player->JumpCount(), 1);
    // Each jump raises JumpCount and takes one from JumpsLeft, so both must show that a single
    // jump was spent.
    EXPECT_EQ(s.gm->JumpsLeft, s.gm->MaxJumpCount - 1);
}

TEST(DesktopControls, RightMouseButtonTurnsTheCameraWithinItsPitch) {
    PlayerScene s;
    s.w.Step(30);  // the camera's delayed start view sets the angles first
    const float yaw0 = s.input->cameraYaw, pitch0 = s.input->cameraPitch;
    s.w.input().MoveMouse({50, 30});  // without the button: nothing
    s.w.Step();
    EXPECT_FLOAT_EQ(s.input->cameraYaw, yaw0);
    s.w.input().HoldMouseButton(1);
    s.w.input().MoveMouse({50, 30});  // "Mouse X" 5, "Mouse Y" 3
    s.w.Step();
    // A movement of 50 reads as 5 on the axis, and 5 x the horizontal sensitivity 20 gives 100
    // degrees.
    EXPECT_FLOAT_EQ(s.input->cameraYaw, yaw0 + 100);
    EXPECT_FLOAT_EQ(s.input->cameraPitch, pitch0 - 30);  // 3 x the vertical sensitivity 10
    EXPECT_FLOAT_EQ(s.cam->currentYaw, yaw0 + 100);
    // The button is still held. 1000 reads as 100 on the axis and asks for 1000 degrees, which
    // both the input manager and the camera must stop at -80.
    s.w.input().MoveMouse({0, 1000});
    s.w.Step();
    EXPECT_FLOAT_EQ(s.input->cameraPitch, -80);
    EXPECT_FLOAT_EQ(s.cam->currentPitch, -80);
}

struct WheelCase {
    const char* name;
    float notches;
    bool invert;
    float distance;  // from 5
};

void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.name; }

class WheelZoom : public ::testing::TestWithParam<WheelCase> {};

// Each notch changes the distance of 5 by 1, and inversion flips the sign. 30 notches ask for 35,
// held at 15, or inverted for -25, held at 1; a turn of 0.05 is too small to count.
TEST_P(WheelZoom, ZoomsByTheWheelTimesZoomSpeed) {
    const WheelCase& c = GetParam();
    PlayerSceneOptions o;
    o.invertZoom = c.invert;
    PlayerScene s(o);
    s.w.input().AddWheel({0, c.notches});
    s.w.Step();
    EXPECT_FLOAT_EQ(s.cam->desiredDistance, c.distance);
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelZoom,
                         ::testing::Values(WheelCase{"OneNotchOut", 1, false, 6},
                                           WheelCase{"InvertedOneNotch", 1, true, 4},
                                           WheelCase{"TwoNotchesIn", -2, false, 3},
                                           WheelCase{"BelowTheThreshold", 0.05f, false, 5},
                                           WheelCase{"KeptWithinTheRange", 30, false, 15},
                                           WheelCase{"InvertedKeptWithinTheRange", 30, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopControls, WithCameraControlsOffNothingResponds) {
    PlayerScene s;
    s.w.Step(30);  // the camera's delayed start view sets the angles first
    const float yaw0 = s.input->cameraYaw;
    // On the desktop this switch stops walking and jumping as well as turning and zooming, so the
    // test feeds in all of them at once.
    s.input->DisableCameraControls();
    const Vec3 from = s.Position();
    s.w.input().HoldKey("w");
    s.w.input().HoldMouseButton(1);
    s.w.input().MoveMouse({50, 30});
    s.w.input().PressKey("space");
    s.w.input().AddWheel({0, 2});
    s.w.Step(20);
    EXPECT_NEAR(s.HorizontalDistance(from), 0, 1e-5);
    EXPECT_EQ(s.player->JumpCount(), 0);
    EXPECT_FLOAT_EQ(s.input->cameraYaw, yaw0);
    EXPECT_FLOAT_EQ(s.cam->desiredDistance, 5);
    EXPECT_TRUE(s.player->IsGrounded());
}

TEST(DesktopControls, ControlsOffStopsMovementAtOnceAndOnAgainResumes) {
    PlayerScene s;
    s.w.input().HoldKey("w");
    s.w.Step(10);
    s.input->DisablePlayerControls();
    // The position is taken one frame after the switch, so whatever that frame still does is left
    // out and the player must stand still from there on.
    s.w.Step();
    const Vec3 stopped = s.Position();
    s.w.input().PressKey("space");
    s.w.Step(10);
    EXPECT_NEAR(s.HorizontalDistance(stopped), 0, 1e-5);
    EXPECT_EQ(s.player->JumpCount(), 0);
    s.input->EnablePlayerControls();
    // "w" was never released, so movement resumes from the held key without a new press.
    s.w.Step(10);
    EXPECT_GT(s.HorizontalDistance(stopped), 0.2f);
}

// ---------------------------------------------------------------- modes and settings

TEST(PlayerInput, SceneToggleEntersAndLeavesTheSpecialMode) {
    PlayerScene s;
    s.input->testSpecialMode = true;
    s.w.Step();
    EXPECT_TRUE(s.input->IsInSpecialMode());
    EXPECT_FALSE(s.input->controlsEnabled);
    // The toggle is read only while the controls are on.
    s.input->testSpecialMode = false;
    s.w.Step();
    EXPECT_TRUE(s.input->IsInSpecialMode());
    // Entering the mode turned the controls off, and with them the reading of the toggle, so this
    // call is what ends the mode and gives the controls back.
    s.input->DisableSpecialMode();
    EXPECT_FALSE(s.input->IsInSpecialMode());
    EXPECT_TRUE(s.input->controlsEnabled);
    s.input->DisableSpecialMode();  // twice is harmless
    EXPECT_TRUE(s.input->controlsEnabled);
}

TEST(PlayerInput, ZeroSensitivitiesBecomeTheDefaultsAndOthersStay) {
    TestWorld w;
    PlayerInputManager* m = nullptr;
    // The fields are set while the world loads, before the defaults are filled in. 33 survives,
    // the two untouched fields get their defaults, and 1e-9 is close enough to zero to be replaced
    // by 0.5.
    w.Load([&](World& world) {
        m = world.CreateObject("Input")->AddComponent<PlayerInputManager>();
        m->pcSensitivityX = 33;
        m->mobileSensitivityY = 1e-9f;
    });
    EXPECT_FLOAT_EQ(m->pcSensitivityX, 33);
    EXPECT_FLOAT_EQ(m->pcSensitivityY, 10);
    EXPECT_FLOAT_EQ(m->mobileSensitivityX, 0.16f);
    EXPECT_FLOAT_EQ(m->mobileSensitivityY, 0.5f);
}

struct MultiplierCase {
    float multiplier;
    float applied;
};
void PrintTo(const MultiplierCase& c, std::ostream* os) { *os << c.multiplier; }

class SensitivityMultiplier : public ::testing::TestWithParam<MultiplierCase> {};

// The multiplier is held within 0.5 and 1.5 before it scales the defaults 20, 10, 0.16 and 0.5:
// asking for 4 applies 1.5, so the first becomes 30. The getter returns the applied value, not the
// requested one.
TEST_P(SensitivityMultiplier, ScalesAllFourWithinTheRange) {
    const MultiplierCase& c = GetParam();
    TestWorld w;
    PlayerInputManager* m = nullptr;
    w.Load([&](World& world) { m = world.CreateObject("Input")->AddComponent<PlayerInputManager>(); });
    m->SetSensitivityMultiplier(c.multiplier);
    EXPECT_FLOAT_EQ(m->pcSensitivityX, 20 * c.applied);
    EXPECT_FLOAT_EQ(m->pcSensitivityY, 10 * c.applied);
    EXPECT_FLOAT_EQ(m->mobileSensitivityX, 0.16f * c.applied);
    EXPECT_FLOAT_EQ(m->mobileSensitivityY, 0.5f * c.applied);
    EXPECT_FLOAT_EQ(m->SensitivityMultiplier(), c.applied);
}

// The last two cases lie outside the range, one on each side; the others, including both limits,
// must pass unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, SensitivityMultiplier,
                         ::testing::Values(MultiplierCase{1, 1}, MultiplierCase{0.75f, 0.75f},
                                           MultiplierCase{0.5f, 0.5f}, MultiplierCase{1.5f, 1.5f},
                                           MultiplierCase{0.1f, 0.5f}, MultiplierCase{4, 1.5f}));

}  // namespace
}  // namespace sky::test
