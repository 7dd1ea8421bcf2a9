// The slider, the obstacles' reach and touch, and the time they leave behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finale/FinaleScene.h"
#include "finale/PostLevelObstaclesController.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

namespace sky::test {
namespace {

// A slider position and the power expected when it is stopped there.
struct PowerCase {
    float value;
    float power;
};

TEST(PowerSlider, PowerComesFromTheSliderValue) {
    const PowerCase cases[] = {{0.5f, 1}, {0.4f, 0.8f}, {0.6f, 0.8f}, {0.35f, 0.7f}, {0, 0}, {1, 0}};
    FinaleScene s;
    s.Build();
    s.adjust()->gameObject().SetActive(true);
    s.w.Step(1);
    for (const PowerCase& c : cases) {
        // The previous case left the slider stopped, so it is reset before the next value is set.
        s.adjust()->ResetSlider();
        s.HitAt(c.value);
        EXPECT_NEAR(s.adjust()->GetPower(), c.power, 1e-5f) << c.value;
        EXPECT_FALSE(s.adjust()->isOscillating);
        // Two more frames would move a slider that was still swinging, so the unchanged value
        // shows that it has really stopped.
        s.w.Step(2);
        EXPECT_NEAR(s.adjust()->targetSlider->value(), c.value, 1e-6f) << "a stopped slider stays put";
    }
}

TEST(PowerSlider, HardHitsSpeedItUpToItsCap) {
    FinaleScene s;
    s.Build();
    PostLevelPowerAdjust* a = s.adjust();
    // Both are set because ResetOscillationSpeed goes back to the initial speed, and the last
    // check expects that to be 1.
    a->oscillationSpeed = a->initialOscillationSpeed = 1;
    a->oscillationSpeedUp = 0.3f;
    a->maxOscillationSpeed = 3;
    s.finale->SetActive(true);
    PostLevelController* c = s.controller();
    // Three hits at exactly the hard limit of 0.8 add 0.3 each: 1 + 0.9 = 1.9. The obstacle is
    // null because only the slider's speed is of interest.
    for (int i = 0; i < 3; ++i) c->ApplyPowerToObstacle(nullptr, 0.8f);
    EXPECT_NEAR(a->oscillationSpeed, 1.9f, 1e-5f);
    c->ApplyPowerToObstacle(nullptr, 0.79f);
    EXPECT_NEAR(a->oscillationSpeed, 1.9f, 1e-5f) << "a weak hit adds nothing";
    // Ten more would lead to 1.9 + 3 = 4.9, so reaching exactly 3 shows the cap at work.
    for (int i = 0; i < 10; ++i) c->ApplyPowerToObstacle(nullptr, 1);
    EXPECT_FLOAT_EQ(a->oscillationSpeed, 3);
    a->ResetOscillationSpeed();
    EXPECT_FLOAT_EQ(a->oscillationSpeed, 1);
}

TEST(PowerSlider, ItSwingsBetweenItsEndsInScaledTime) {
    FinaleScene s;
    s.Build();
    PostLevelPowerAdjust* a = s.adjust();
    a->oscillationSpeed = 1;
    a->gameObject().SetActive(true);
    a->ResetSlider();
    s.w.Advance(0.5);
    EXPECT_NEAR(a->SliderValue(), 0.5f, 0.05f);
    // 1.2 s at speed 1 is a path of 1.2: up to 1, then 0.2 back, which leaves 0.8 with the
    // direction at -1.
    s.w.Advance(0.7);
    EXPECT_EQ(a->direction, -1) << "turned at the top";
    EXPECT_NEAR(a->SliderValue(), 0.8f, 0.05f);
    // At this scale one second of frames moves the slider by just 0.01, downwards, since it has
    // already turned.
    s.w->time.timeScale = 0.01;
    const float before = a->SliderValue();
    s.w.Advance(1);
    EXPECT_NEAR(a->SliderValue(), before - 0.01f, 0.005f);
}

// ---------------------------------------------------------------- obstacles

TEST(FinaleObstacles, ReachIsTheirSizePlusTheSlowdownDistance) {
    struct Case {
        Vec3 size;
        float reach;
    };
    // A cube with side 6 / sqrt(3) has a diagonal of 6, so half of it is 3 and a reach of 8 leaves
    // 5 for the distance. The tiny cube has a half diagonal of 0.05, which would give 5.05, yet 7
    // is expected: small obstacles have a lower bound on their reach.
    const Case cases[] = {{Vec3(2 * 3 / 1.7320508f), 8}, {Vec3(0.1f / 1.7320508f), 7}};
    FinaleScene s;
    s.Build();
    s.finale->SetActive(true);
    auto* obstacle = s.obstacle(1)->GetComponent<PostLevelObstaclesController>();
    for (const Case& c : cases) {
        obstacle->transform().SetLocalScale(c.size);
        // The boundary is a stored value, so it is worked out again after the scale has changed.
        obstacle->ResetAndRecalculateDetection();
        EXPECT_NEAR(obstacle->detectionBoundary, c.reach, 0.01f);
    }
}

// One touch: the state before it (power, a running encounter, a sphere in place of the box) and
// the result, where flies separates a knock away from a shatter in place.
struct TouchCase {
    const char* what;
    float power;
    bool encounterRunning;
    bool sphere;
    bool destroyed;
    bool flies;
};

TEST(FinaleObstacles, TheTouchShattersKnocksAwayOrIsIgnored) {
    const TouchCase cases[] = {
        {"power 0.8 shatters", 0.8f, false, false, true, false},
        {"power 0.79 knocks away", 0.79f, false, false, true, true},
        {"during an encounter nothing", 1, true, false, false, false},
        {"a sphere never reacts", 1, false, true, false, false},
    };
    for (const TouchCase& c : cases) {
        // A new scene for each case, because a touched obstacle ends up hidden and perhaps moved.
        FinaleScene s;
        s.Build();
        s.finale->SetActive(true);
        // Keeps the finish by height from ending the finale while the case is still being
        // observed.
        s.controller()->useHeightFinish = false;
        s.Park();
        PostLevelObstaclesDestroy* o = s.obstacle(3);
        if (c.sphere) {
            o->gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
            s.w->Destroy(o->gameObject().GetComponent<BoxCollider>());
            o->gameObject().AddComponent<SphereCollider>()->isTrigger = true;
            s.w.Step(1);
        }
        // Power is written directly and the swing marked as stopped, as though the player had
        // already pressed the button.
        s.adjust()->actualPower = c.power;
        s.adjust()->isOscillating = false;
        s.controller()->isSlowingTime = c.encounterRunning;
        const Vec3 at = o->transform().position();
        // Called by hand with the player's controller, since the parked player is far away and
        // would never overlap the obstacle.
        o->OnTriggerEnter(*s.player->GetComponent<CharacterController>());
        EXPECT_EQ(o->isDestroying, c.destroyed) << c.what;
        s.controller()->isSlowingTime = false;
        s.w.Advance(4);
        // More than 5 m from its place after four seconds counts as flying; a shattered or ignored
        // obstacle stays within that.
        EXPECT_EQ(glm::distance(o->transform().position(), at) > 5, c.flies) << c.what;
        // Both kinds of hit end with the renderer off, so visibility alone cannot tell them apart.
        EXPECT_EQ(o->GetComponent<MeshRenderer>()->enabled(), !c.destroyed) << c.what << ": hidden afterwards";
        if (c.flies) {
            EXPECT_EQ(s.audio->lastCommonSound, "WrongHit") << c.what;
        }
    }
}

TEST(FinaleObstacles, HitSoundsCycleOverTheEffectsAndWinBonusChildrenSurviveAShatter) {
    FinaleScene s;
    s.Build();
    s.finale->SetActive(true);
    s.Park();
    PostLevelObstaclesDestroy* o = s.obstacle(4);
    GameObject* bonus = s.w->CreateObject("Bonus", &o->gameObject());
    bonus->tag = "WinBonus";
    bonus->AddComponent<BoxCollider>()->isTrigger = true;
    auto* bonusRenderer = MeshRenderer::CreatePrimitive(s.w.world(), PrimitiveType::Sphere, "Orb", nullptr);
    s.w->Destroy(&bonusRenderer->gameObject());
    const DestructionParticleEffect one = o->destructionParticleEffects.front();
    // Four effects against three sounds make the cycle wrap once, and zero delays let them all
    // start within the few frames stepped below.
    o->destructionParticleEffects = {one, one, one, one};
    for (auto& e : o->destructionParticleEffects) e.delay = 0;
    std::vector<std::string> played;
    o->Shatter();
    for (int i = 0; i < 4; ++i) {
        s.w.Step(1);
    }
    EXPECT_EQ(o->currentSoundIndex, 1) << "GoodHit1, 2, 3, then 1 again";
    s.w.Advance(4);
    EXPECT_TRUE(bonus->GetComponent<BoxCollider>()->enabled()) << "the bonus stays collidable";
    EXPECT_FALSE(o->GetComponent<BoxCollider>()->enabled());
    // Switching the object off and on stands for a replay of the finale, which has to find the
    // obstacle intact.
    o->gameObject().SetActive(false);
    o->gameObject().SetActive(true);
    EXPECT_FALSE(o->isDestroying) << "enabling makes it whole";
    EXPECT_TRUE(o->GetComponent<MeshRenderer>()->enabled());
}

// ---------------------------------------------------------------- time

TEST(FinaleTime, AnEncounterDuringASlowMotionStillEndsInTheFinalesTime) {
    FinaleScene s;
    s.Build();
    s.finale->SetActive(true);
    s.Park();
    s.w.Step(2);
    PostLevelController* c = s.controller();
    c->useHeightFinish = false;
    // This stored scale is what the routines should return to, so the final checks for 1.0 rest on
    // it.
    ASSERT_FLOAT_EQ(c->originalTimeScale, 1);
    // A shatter's slow motion, then an encounter before it is over.
    c->StartRoutine(PostLevelObstaclesDestroy::SlowMotion(&s.w.world(), c, 1, 0.3f, 0.2f));
    s.w.Advance(0.5);
    EXPECT_NEAR(s.w->time.timeScale, 0.3, 1e-6);
    // Starts the encounter half a second into the slow motion, while the scale is still 0.3, so
    // the two overlap.
    c->HandleObstacleCollision(s.obstacle(5)->GetComponent<PostLevelObstaclesController>());
    s.w.Advance(1.0);
    EXPECT_NEAR(s.w->time.timeScale, c->timeSlowdownFactor, 1e-6) << "the slow motion gives way to the encounter";
    ASSERT_TRUE(s.adjust()->isOscillating);
    s.HitAt(0.5f);
    EXPECT_FALSE(s.adjust()->isOscillating);
    s.w.Advance(3);
    EXPECT_FALSE(c->isSlowingTime);
    EXPECT_EQ(s.w->time.timeScale, 1.0);
    EXPECT_DOUBLE_EQ(s.w->time.fixedDeltaTime, 0.02);
}

TEST(FinaleTime, OverlappingSlowMotionsEndInTheFinalesTime) {
    FinaleScene s;
    s.Build();
    s.finale->SetActive(true);
    s.Park();
    s.w.Step(2);
    PostLevelController* c = s.controller();
    c->useHeightFinish = false;
    c->StartRoutine(PostLevelObstaclesDestroy::SlowMotion(&s.w.world(), c, 1, 0.3f, 0.2f));
    s.w.Advance(0.5);
    c->StartRoutine(PostLevelObstaclesDestroy::SlowMotion(&s.w.world(), c, 1, 0.8f, 0.2f));
    // Now 1.2 s after the first routine began and 0.7 s after the second; the newer scale of 0.8
    // has to hold.
    s.w.Advance(0.7);
    EXPECT_NEAR(s.w->time.timeScale, 0.8, 1e-6) << "the older moment does not pull time back";
    s.w.Advance(1);
    EXPECT_EQ(s.w->time.timeScale, 1.0);
    EXPECT_DOUBLE_EQ(s.w->time.fixedDeltaTime, 0.02);
}

TEST(FinaleTime, WithoutAFinaleASlowMotionReturnsToTheTimeItFound) {
    test::TestWorld w;
    w.Load([](World&) {});
    // Neither value is the usual 1 or 0.02, so a routine that restored fixed defaults instead of
    // what it found would fail.
    w->time.timeScale = 0.5;
    w->time.fixedDeltaTime = 0.01;
    GameObject* g = w->CreateObject("host");
    auto* host = g->AddComponent<PostLevelObstaclesDestroy>();
    // The host only lends its ability to run a routine; the null controller means there is no
    // finale to supply a time to return to.
    host->StartRoutine(PostLevelObstaclesDestroy::SlowMotion(&w.world(), nullptr, 0, 0, 0.2f));
    w.Step(1);
    EXPECT_NEAR(w->time.timeScale, 0.3, 1e-6) << "no scale named: 0.3";
    // The step it found times the new scale: 0.01 * 0.3. The scale of 0.5 in force before plays no
    // part in it.
    EXPECT_NEAR(w->time.fixedDeltaTime, 0.003, 1e-9);
    w.Advance(1.5);
    EXPECT_DOUBLE_EQ(w->time.timeScale, 0.5);
    EXPECT_DOUBLE_EQ(w->time.fixedDeltaTime, 0.01);
}

}  // namespace
}  // namespace sky::test
