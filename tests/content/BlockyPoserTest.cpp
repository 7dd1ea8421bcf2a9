/*
 * Checks the character's poses at two levels. The first tests call PoseForState directly with
 * hand-made inputs and compare limb angles, so they need no world. The last one builds the player
 * in a test world, drives its Animator through bool flags and watches the left leg's transform
 * follow the state. Pose angles are compared in degrees there, while the transform is read as a
 * quaternion component, so the thresholds are on different scales.
 */
#include "content/BlockyPoser.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/PlayerBuilder.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerController.h"
#include "support/TestWorld.h"

namespace sky::content {
namespace {

TEST(BlockyPose, AWalkSwingsOppositeLimbsAndARunSwingsFurther) {
    BlockyPoseInput walk;
    // At 0.25 the legs are far apart, and a negative x means forwards. At 0.75 the signs have
    // swapped.
    walk.stridePhase = 0.25f;
    BlockyPoseInput run = walk;
    run.speedVariation = 1;
    const BlockyPose w = PoseForState("Locomotion", walk), r = PoseForState("Locomotion", run);
    EXPECT_LT(w.legL.x, -20) << "left leg forwards";
    EXPECT_GT(w.legR.x, 20) << "right leg back";
    EXPECT_GT(w.armL.x, 0) << "left arm back, against its leg";
    EXPECT_LT(r.legL.x, w.legL.x - 20);
    EXPECT_GT(r.lean, w.lean);
    walk.stridePhase = 0.75f;
    EXPECT_GT(PoseForState("Locomotion", walk).legL.x, 20) << "half a stride later the legs change";
}

TEST(BlockyPose, EachStateHasItsOwnPose) {
    BlockyPoseInput in;
    in.cyclePhase = 0.5f;
    in.stridePhase = 0.25f;
    in.time = 0.3;
    const char* states[] = {"Idle", "Locomotion", "Jump", "InAir", "Land", "Fall", "PowerJump", "WinJump", "Hit"};
    std::vector<BlockyPose> poses;
    for (const char* s : states) poses.push_back(PoseForState(s, in));
    // Lift is a small number beside the angles, so it is scaled by 100: a lift difference of 0.06
    // counts as 6 and passes the threshold of 5 alone. The right leg and the lean are left out of
    // the sum.
    auto differ = [](const BlockyPose& a, const BlockyPose& b) {
        return glm::length(a.legL - b.legL) + glm::length(a.armL - b.armL) + glm::length(a.armR - b.armR) +
                   std::fabs(a.lift - b.lift) * 100 + std::fabs(a.flip - b.flip) >
               5;
    };
    for (size_t i = 0; i < poses.size(); ++i)
        for (size_t k = i + 1; k < poses.size(); ++k)
            EXPECT_TRUE(differ(poses[i], poses[k])) << states[i] << " and " << states[k];
    EXPECT_LT(PoseForState("Land", BlockyPoseInput{}).lift, -0.1f) << "a landing squats";
    // Index 3 is InAir in the list above, so reordering that list moves this check to another
    // state.
    EXPECT_GT(poses[3].armR.z, 60) << "arms out in the air";
    EXPECT_NEAR(PoseForState("PowerJump", in).flip, 180, 1) << "halfway through the somersault";
}

TEST(BlockyPose, TheIdleVariationPicksThePose) {
    BlockyPoseInput in;
    in.time = 1;
    in.idleVariation = 0.5f;  // the stretch
    EXPECT_GT(PoseForState("Idle", in).armR.z, 120);
    in.idleVariation = 0;
    EXPECT_LT(PoseForState("Idle", in).armR.z, 10);
}

TEST(BlockyPoser, ThePlayersLimbsFollowTheStateMachine) {
    test::TestWorld w;
    w.Load([](World& world) { BuildPlayer(world, Vec3(0)); });
    w.Step(2);
    GameObject* model = w->Find("Player/Characters/Blocky");
    ASSERT_NE(model, nullptr);
    auto* animator = model->GetComponent<Animator>();
    // The machine alone, without the movement that writes its flags every frame.
    w->FindWithTag("Player")->GetComponent<PlayerController>()->SetEnabled(false);
    model->transform().parent()->gameObject().GetComponent<PlayerAnimator>()->SetEnabled(false);
    Transform& leg = model->FindChild("LegL")->transform();
    animator->SetBool("isGrounded", true);
    animator->SetBool("isInAir", false);
    animator->SetBool("isRunning", true);
    // Gives the machine time to enter Locomotion before the swing is sampled.
    w.Step(20);
    ASSERT_EQ(animator->currentStateName(), "Locomotion");
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60; ++i) {
        w.Step();
        const float x = leg.localRotation().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    // The x of a quaternion is the sine of half the angle: a swing from -20 to 20 degrees spans
    // about 0.35.
    EXPECT_GT(hi - lo, 0.3f) << "the leg swings back and forth over a second";
    animator->SetBool("isRunning", false);
    w.Step(30);
    ASSERT_EQ(animator->currentStateName(), "Idle");
    EXPECT_LT(std::fabs(leg.localRotation().x), 0.05f) << "standing, the leg hangs";
}

}  // namespace
}  // namespace sky::content
