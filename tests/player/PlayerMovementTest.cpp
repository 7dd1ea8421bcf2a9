/*
 * Measures the player's movement in a simulated world: distance, turning, flight, footsteps and
 * controller moves. A test builds a PlayerScene, feeds it held keys, a touch or direct Move and
 * Jump calls, steps frames and compares what the player did. With the input manager present a
 * frame holds two movement steps, so the expected speeds are sums; scenes built with withInput off
 * lack the second one. Held keys stay in effect across frames, while direct Move calls are
 * repeated frame by frame to keep the player going.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "PlayerScene.h"
#include "platform/physics/PhysicsProbe.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/Joystick.h"

namespace sky::test {
namespace {

// At PlayerScene's default frame of 1/60 s, the metres covered in this many frames read directly
// as metres per second.
constexpr int kFrames = 60;  // one second

struct KeyboardCase {
    const char* name;
    bool run;
    bool controlsEnabled;
    float speed;  // metres per second of both steps together
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyboardCase; without it a failure would print the struct as raw bytes.
void PrintTo(const KeyboardCase& c, std::ostream* os) { *os << c.name; }

class KeyboardSpeeds : public ::testing::TestWithParam<KeyboardCase> {};

// The player's own step runs the run key; the input manager's second step always walks.
TEST_P(KeyboardSpeeds, WalkRunAndControlsOff) {
    const KeyboardCase& c = GetParam();
    PlayerScene s;
    if (!c.controlsEnabled) s.input->DisablePlayerControls();
    s.w.input().HoldKey("w");
    if (c.run) s.w.input().HoldKey("left shift");
    s.w.Step();  // the keys take effect at frame start
    // Sampled after that first frame, so the measured second holds 60 full frames of movement.
    const Vec3 from = s.Position();
    s.w.Step(kFrames);
    // The added 1e-4 leaves some tolerance in the controls-off cases, where 1% of 0 is 0; at 4 m/s
    // the slack is 0.0401 m.
    EXPECT_NEAR(s.HorizontalDistance(from), c.speed, c.speed * 0.01f + 1e-4f);
    EXPECT_NEAR(s.Position().x, from.x, 1e-4);  // straight ahead, along the camera's forward
}

// With controls on the two steps add up: 2 + 2 = 4 walking and 5 + 2 = 7 running. With controls
// off a held key moves nothing, run or not. The case names become part of the test names, so they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, KeyboardSpeeds,
                         ::testing::Values(KeyboardCase{"Walk", false, true, 4}, KeyboardCase{"Run", true, true, 7},
                                           KeyboardCase{"ControlsOffWalk", false, false, 0},
                                           KeyboardCase{"ControlsOffRun", true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
    const char* name;
    bool mobile;
    Vec2 moveInput;
    bool run;
    float speed;  // of one step, metres per second of frame time
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class SingleStepSpeeds : public ::testing::TestWithParam<StepCase> {};

TEST_P(SingleStepSpeeds, OneStepMovesAtTheConfiguredSpeed) {
    const StepCase& c = GetParam();
    PlayerSceneOptions o;
    o.mobile = c.mobile;
    // Without the input manager there is no second walking step, so the distance comes from the
    // Move call below.
    o.withInput = false;
    PlayerScene s(o);
    const Vec3 from = s.Position();
    for (int i = 0; i < kFrames; ++i) {
        s.player->Move(c.moveInput, c.run);  // the player's own step adds a still one
        s.w.Step();
    }
    EXPECT_NEAR(s.HorizontalDistance(from), c.speed, c.speed * 0.01f);
}

// A key press counts as full deflection, so an input of 0.3 still gives 2. The stick's speeds fit
// 2 + 3 * deflection: 0.5 gives 3.5, and the diagonal (0.707, 0.707) has length 1 and gives 5. The
// run flag changes the keyboard speed but not the stick's.
INSTANTIATE_TEST_SUITE_P(Cases, SingleStepSpeeds,
                         ::testing::Values(StepCase{"KeyboardWalk", false, {0, 1}, false, 2},
                                           StepCase{"KeyboardRun", false, {0, 1}, true, 5},
                                           StepCase{"KeyboardSmallInputIsFullSpeed", false, {0.3f, 0}, false, 2},
                                           StepCase{"StickHalfDeflection", true, {0, 0.5f}, false, 3.5f},
                                           StepCase{"StickFullDiagonal", true, {0.70710678f, 0.70710678f}, false, 5},
                                           StepCase{"StickIgnoresTheRunFlag", true, {0.5f, 0}, true, 3.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerMovement, HalfDeflectedStickMovesAtTwiceThreeAndAHalfWithControlsOn) {
    PlayerSceneOptions o;
    o.mobile = true;
    PlayerScene s(o);
    GameObject* stick = s.hud->FindChild("Joystick");
    ASSERT_NE(stick, nullptr);
    const Vec2 centre = PlayerScene::Centre(stick);
    // The background is 320 units wide on a canvas of scale 1: 80 px is half way.
    s.w.input().BeginTouch(0, centre);
    s.w.Step();
    s.w.input().MoveTouch(0, centre + Vec2(0, 80));
    s.w.Step();
    // Stops here if the stick itself is off, so that a wrong distance below points at the movement
    // and not at the touch handling.
    ASSERT_NEAR(stick->GetComponent<Joystick>()->Vertical(), 0.5f, 1e-4);
    const Vec3 from = s.Position();
    s.w.Step(kFrames);
    EXPECT_NEAR(s.HorizontalDistance(from), 7.0f, 0.07f);

    // Letting go stops the player in that very frame.
    s.w.input().EndTouch(0);
    s.w.Step();
    const Vec3 stopped = s.Position();
    s.w.Step(5);
    EXPECT_NEAR(s.HorizontalDistance(stopped), 0, 1e-5);
}

// StepToApex runs first and ends once the player starts to fall, so StepUntilGrounded counts the
// descent alone. Two steps per frame pass through it in half the frames: a descent of 40 frames
// with controls off should take about 20 with them on.
TEST(PlayerMovement, TheSecondStepHalvesTheFlightButNotTheHeight) {
    auto flight = [](bool controlsEnabled, float& apex) {
        PlayerScene s;
        if (!controlsEnabled) s.input->DisablePlayerControls();
        const float ground = s.Position().y;
        s.player->Jump();
        apex = s.StepToApex() - ground;
        return s.StepUntilGrounded();
    };
    float apexOn = 0, apexOff = 0;
    const int framesOn = flight(true, apexOn);
    const int framesOff = flight(false, apexOff);
    EXPECT_NEAR(apexOn, apexOff, 0.05f);
    EXPECT_NEAR(static_cast<float>(framesOn) / static_cast<float>(framesOff), 0.5f, 0.05f);
}

TEST(PlayerMovement, TurnsTowardsTheTravelDirectionRelativeToTheCamera) {
    PlayerSceneOptions o;
    o.withInput = false;
    PlayerScene s(o);
    GameObject* camObj = &s.cam->gameObject();
    // Looking down and along +X: the flattened forward is +X, right is -Z.
    camObj->transform().SetRotation(math::Euler(30, 90, 0));
    // The direction can be read straight after Move, with no frame in between. Pitched down by 30
    // degrees, the camera's forward has an x of cos 30 = 0.866, so an expected 1 also requires the
    // flattened vector to be normalised again.
    s.player->Move({0, 1});
    EXPECT_NEAR(s.player->GetMoveDirection().x, 1, 1e-4);
    EXPECT_NEAR(s.player->GetMoveDirection().y, 0, 1e-6);
    s.player->Move({1, 0});
    EXPECT_NEAR(s.player->GetMoveDirection().z, -1, 1e-4);
    // Two seconds of frames give the body time to finish its turn; the direction above is set at
    // once, the facing is not checked until here.
    for (int i = 0; i < 120; ++i) {
        s.player->Move({0, 1});
        s.w.Step();
    }
    EXPECT_NEAR(s.player->transform().forward().x, 1, 1e-3);
    s.player->Move({0, 0});
    EXPECT_EQ(s.player->GetMoveDirection(), Vec3(0));
}

struct FootstepCase {
    const char* name;
    bool run;
    double interval;
};

void PrintTo(const FootstepCase& c, std::ostream* os) { *os << c.name; }

class Footsteps : public ::testing::TestWithParam<FootstepCase> {};

// Move updates lastFootstepTime, so it is read between Move and Step and recorded when it changes.
// Three seconds hold about 7 walking or 10 running steps; asking for at least 4 guarantees three
// or more gaps to compare.
TEST_P(Footsteps, FallOnTheIntervalOfTheSpeed) {
    const FootstepCase& c = GetParam();
    PlayerSceneOptions o;
    o.withInput = false;
    PlayerScene s(o);
    std::vector<double> steps;
    double last = s.player->lastFootstepTime;
    for (int i = 0; i < 180; ++i) {
        s.player->Move({0, 1}, c.run);
        if (s.player->lastFootstepTime != last) steps.push_back(last = s.player->lastFootstepTime);
        s.w.Step();
    }
    ASSERT_GE(steps.size(), 4u);
    for (size_t i = 1; i < steps.size(); ++i) {
        const double gap = steps[i] - steps[i - 1];
        EXPECT_GE(gap, c.interval - 1e-6) << i;
        // A footstep falls on a frame, so a gap may exceed the interval by less than one frame.
        // Walking, 0.42 s is 25.2 frames; the step comes on the 26th, after 0.433 s, under the
        // limit of 0.437 s.
        EXPECT_LT(gap, c.interval + s.w.frameDt()) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Footsteps,
                         ::testing::Values(FootstepCase{"Walk", false, 0.42}, FootstepCase{"Run", true, 0.3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerMovement, NoFootstepsInTheAir) {
    PlayerSceneOptions o;
    o.withInput = false;
    PlayerScene s(o);
    s.player->Jump();
    s.w.Step(3);
    const double before = s.player->lastFootstepTime;
    // These 40 frames last 0.67 s, longer than the walking interval of 0.42 s, so a footstep would
    // fall due here if the player were on the ground. The jump has to outlast all 43 frames.
    for (int i = 0; i < 40; ++i) {
        s.player->Move({0, 1});
        s.w.Step();
    }
    EXPECT_EQ(s.player->lastFootstepTime, before);
}

TEST(PlayerMovement, ForceImmediateStopKeepsTheFall) {
    PlayerSceneOptions o;
    o.withInput = false;
    PlayerScene s(o);
    s.player->Jump();
    s.w.Step(5);
    // No frame runs between this reading and the check, so gravity cannot change the value and
    // exact equality holds.
    const float vy = s.player->VelocityY();
    s.player->ForceImmediateStop();
    EXPECT_EQ(s.player->VelocityY(), vy);
    EXPECT_EQ(s.player->velocity.x, 0);
    EXPECT_EQ(s.player->velocity.z, 0);
}

// Each of the frame's two movement steps moves the controller once: sideways and the
// fall in one move while walking, the fall alone while standing.
class MovesPerStep : public ::testing::TestWithParam<bool> {};

TEST_P(MovesPerStep, OneControllerMovePerMovementStep) {
    const bool walking = GetParam();
    PlayerScene s;
    if (walking) s.w.input().HoldKey("w");
    s.w.Step(10);  // landed, keys in effect
    const PhysicsSystem& physics = *s.w->GetSystem<PhysicsSystem>();
    // The counter already includes the moves made while the scene settled, so the test compares
    // differences: 60 frames with two steps must add 120.
    const uint64_t before = ControllerMoveCount(physics);
    const Vec3 from = s.Position();
    s.w.Step(kFrames);
    EXPECT_EQ(ControllerMoveCount(physics) - before, static_cast<uint64_t>(2 * kFrames));
    EXPECT_NEAR(s.HorizontalDistance(from), walking ? 4.0f : 0.0f, 0.05f);
    EXPECT_NEAR(s.Position().y, from.y, 1e-3);  // on the floor throughout
}

INSTANTIATE_TEST_SUITE_P(Cases, MovesPerStep, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Walking" : "Standing"); });

}  // namespace
}  // namespace sky::test
