// The small animations of bonuses and rewards: the HUD fly-in, the hops, spins, bobs
// and the glitter switch.
#include <gtest/gtest.h>

#include "bonuses/BonusAnimationUI.h"
#include "bonuses/BonusJumping.h"
#include "bonuses/BonusRotator.h"
#include "bonuses/BonusSparkle.h"
#include "bonuses/BonusVerticalMover.h"
#include "bonuses/BounceMover.h"
#include "content/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

// Checks the motion and effects of the bonus components by advancing a test world in small steps
// and reading transforms, colours and particle state at chosen moments. The pure helpers for
// easing, pulse colour and hop height are tested by value, without a world. The others depend on
// the order of calls: a component is configured before the first step, and the times of successive
// advances add up, so changing one shifts the later checks. Several tests also disable a component
// to see that its motion ends.
TEST(BonusAnimationUI, TheAccelerationFactorPicksTheFlightsEasing) {
    // The pairs sit on both sides of each threshold: 0.3, 0.6 and 0.9 belong to the easing above
    // them, and 3 shows that factors beyond 1 stay with the last one.
    const std::pair<float, Ease> cases[] = {{0, Ease::Linear},     {0.29f, Ease::Linear}, {0.3f, Ease::InQuad},
                                            {0.59f, Ease::InQuad}, {0.6f, Ease::InCubic}, {0.89f, Ease::InCubic},
                                            {0.9f, Ease::InExpo},  {3, Ease::InExpo}};
    for (auto [factor, ease] : cases) EXPECT_EQ(BonusAnimationUI::FlightEase(factor), ease) << factor;
}

TEST(BonusAnimationUI, ThePulseSwingsAFifthBrighterAndKeepsAlpha) {
    const Color peak = BonusAnimationUI::PulsePeak(Color(0.9f, 0.5f, 0.1f, 1));
    // Each channel gains 0.2 and is capped at 1: 0.9 would come to 1.1 and gives 1, 0.5 gives 0.7,
    // 0.1 gives 0.3.
    EXPECT_FLOAT_EQ(peak.r, 1);
    EXPECT_FLOAT_EQ(peak.g, 0.7f);
    EXPECT_FLOAT_EQ(peak.b, 0.3f);
    EXPECT_FLOAT_EQ(peak.a, 1);
    EXPECT_FLOAT_EQ(BonusAnimationUI::PulsePeak(Color(0, 0, 0, 0.4f)).a, 0.4f);
}

struct FlyInScene {
    TestWorld w;
    GameObject* icon = nullptr;
    BonusAnimationUI* animation = nullptr;
    Image* image = nullptr;

    FlyInScene() {
        GameObject* hud = &content::RootCanvas(w.world(), "HUD", 0)->gameObject();
        icon = content::UiElement(w.world(), "Icon", hud, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {80, 80});
        image = icon->AddComponent<Image>();
        animation = icon->AddComponent<BonusAnimationUI>();
        animation->targetPosition = Vec2(-400, 200);
    }
    Vec2 At() { return icon->GetComponent<RectTransform>()->anchoredPosition; }
};

// Follows one flight along a single clock: top of the size pulse at 0.5 s, under way at 1.0, on
// target at 2.1, pop at 2.45, fading at 2.75 and gone by 3.15.
TEST(BonusAnimationUI, ItWaitsHiddenThenFliesFromTheCentreToItsTargetPopsFadesAndGoes) {
    FlyInScene s;
    EXPECT_FALSE(s.icon->activeSelf()) << "hidden until played";
    s.animation->pulseColor = Color(0.9f, 0.5f, 0.1f, 1);
    s.animation->PlayAnimation();
    EXPECT_TRUE(s.icon->activeSelf());
    EXPECT_EQ(s.At(), Vec2(0)) << "from the centre";
    EXPECT_FLOAT_EQ(s.image->color.g, 0.5f) << "tinted with the pulse colour";
    // Needed for the last check: the animation destroys its object, after which s.icon must not be
    // dereferenced, while the Ref just reads as false.
    Ref<GameObject> icon(s.icon);
    s.w.Advance(0.5);  // the top of the size pulse
    EXPECT_NEAR(s.icon->transform().localScale().x, 1.2f, 0.02f);
    s.w.Advance(0.5);
    // Together with the next check this puts the icon strictly between start and target, so a jump
    // straight to the end would fail.
    EXPECT_LT(s.At().x, 0);
    EXPECT_GT(s.At().x, -400);
    s.w.Advance(1.1);
    EXPECT_NEAR(s.At().x, -400, 0.01f);
    EXPECT_NEAR(s.At().y, 200, 0.01f);
    s.w.Advance(0.35);
    EXPECT_NEAR(s.icon->transform().localScale().x, 1.5f, 0.05f) << "the pop";
    s.w.Advance(0.3);
    EXPECT_LT(s.image->color.a, 1.0f) << "fading";
    s.w.Advance(0.4);
    EXPECT_FALSE(icon) << "gone after flight, pop and fade";
}

TEST(BonusAnimationUI, DisablingItStopsItsAnimations) {
    FlyInScene s;
    s.animation->PlayAnimation();
    s.w.Advance(0.5);
    const Vec2 at = s.At();
    s.icon->SetActive(false);
    // A flight still running would carry the icon on during this second, so an equal position
    // means that it stopped.
    s.w.Advance(1.0);
    EXPECT_EQ(s.At(), at);
}

TEST(BonusJumping, HopsGetLowerThroughASeries) {
    // Hop i of n lies at 1.5 - (1.5 - 0.5) * i / n: 1.5, 1.1667 and 0.8333 for three hops. The
    // lower end of the range is approached but not reached within a series.
    const Vec2 range(0.5f, 1.5f);
    EXPECT_FLOAT_EQ(BonusJumping::HopHeight(range, 0, 3), 1.5f);
    EXPECT_NEAR(BonusJumping::HopHeight(range, 1, 3), 1.1667f, 1e-3f);
    EXPECT_NEAR(BonusJumping::HopHeight(range, 2, 3), 0.8333f, 1e-3f);
    EXPECT_FLOAT_EQ(BonusJumping::HopHeight(range, 0, 1), 1.5f);
}

TEST(BonusJumping, OneBounceHopsTheFullHeightPausesAndHopsAgainAndDisablingPutsItBack) {
    TestWorld w;
    GameObject* g = w->CreateObject("Gem");
    g->transform().SetPosition(Vec3(2, 1, 3));
    auto* hop = g->AddComponent<BonusJumping>();
    // With a single bounce the first hop is also the last, so each series goes to the full height.
    hop->numberOfBounces = 1;
    hop->jumpSpeed = 3;  // 0.5 s up, 0.5 s down
    float top = 0;
    for (int i = 0; i < 60; ++i) {
        w.Step();
        // Keeps the highest point seen, as the exact frame of the peak is not known beforehand.
        top = std::max(top, g->transform().position().y);
    }
    EXPECT_NEAR(top, 2.5f, 0.01f) << "1.5 above where it stood";
    // About 1.3 s in: the hop has landed and the next has not begun.
    w.Advance(0.3);
    EXPECT_FLOAT_EQ(g->transform().position().y, 1) << "pausing on the ground";
    w.Advance(1.0);
    EXPECT_GT(g->transform().position().y, 1.05f) << "the next series";
    // Switched off in mid-air, which makes the exact return to the starting position below a real
    // check.
    hop->SetEnabled(false);
    EXPECT_EQ(g->transform().position(), Vec3(2, 1, 3));
    w.Advance(1.0);
    EXPECT_EQ(g->transform().position(), Vec3(2, 1, 3)) << "the cycle stays stopped";
}

TEST(BonusMovers, TheRotatorSpinsAndTheMoversSwingOnASineAfterTheirDelay) {
    TestWorld w;
    auto* spin = w->CreateObject("Spin")->AddComponent<BonusRotator>();
    GameObject* bobber = w->CreateObject("Bob");
    bobber->transform().SetLocalPosition(Vec3(1, 2, 3));
    auto* bob = bobber->AddComponent<BonusVerticalMover>();
    bob->startDelay = 0.5f;
    // A speed of pi makes the sine take 2 seconds for a full swing, so half a second is its peak
    // and a whole second its zero crossing.
    bob->moveSpeed = 3.14159265f;
    GameObject* swayer = w->CreateObject("Sway");
    swayer->transform().SetPosition(Vec3(0, 1, 0));
    auto* sway = swayer->AddComponent<BounceMover>();
    sway->amplitude = 2;
    sway->moveSpeed = 3.14159265f;
    w.Advance(0.4);
    EXPECT_EQ(bobber->transform().localPosition(), Vec3(1, 2, 3)) << "still waiting";
    w.Advance(0.6);  // a second in all: half a second of bobbing, sin(pi / 2)
    // Base height 2 plus the peak of the swing, 1, gives 3. The tolerance covers the frame or so
    // by which the delay may end late.
    EXPECT_NEAR(bobber->transform().localPosition().y, 3, 0.1f);
    EXPECT_FLOAT_EQ(bobber->transform().localPosition().x, 1);
    // This mover has no delay, so it is a full second in: 2 * sin(pi) is back at 0.
    EXPECT_NEAR(swayer->transform().position().x, 0, 0.2f) << "sin(pi) after a second";
    EXPECT_FLOAT_EQ(swayer->transform().position().y, 1);
    // The absolute value accepts either sign for the angle read back.
    EXPECT_NEAR(std::abs(spin->transform().localEulerAngles().y), 90, 2) << "90 degrees a second";
    (void)sway;
}

// The rotator keeps its frame's turn while nothing changes; a new speed or axis takes at
// once, and every frame ends exactly where turning the transform by the angles would.
TEST(BonusMovers, TheRotatorFollowsANewSpeedAndAxisAndMatchesARotateEveryFrame) {
    TestWorld w;
    auto* spin = w->CreateObject("Spin")->AddComponent<BonusRotator>();
    Quat expected = spin->transform().localRotation();
    struct Phase {
        Vec3 axis;
        float speed;
    };
    // Reverses the speed, then changes the axis, then sets speed 0; a turn kept from the phase
    // before would show in the first frame of the next.
    for (const Phase& phase : {Phase{{0, 1, 0}, 90}, Phase{{0, 1, 0}, -45}, Phase{{1, 0, 0}, 30}, Phase{{0, 1, 0}, 0}}) {
        spin->rotationAxis = phase.axis;
        spin->rotationSpeed = phase.speed;
        for (int i = 0; i < 5; ++i) {
            w.Step();
            // The turn is multiplied on the right, in the object's own frame, and normalised each
            // frame. The comparison below is exact, so a rotator that reorders these operations
            // can fail through rounding alone.
            expected = glm::normalize(expected * math::Euler(phase.axis * phase.speed * w->time.dt()));
            ASSERT_EQ(spin->transform().localRotation(), expected) << "speed " << phase.speed << ", frame " << i;
        }
    }
}

TEST(BonusSparkle, TwoActivationsPlayOnceAndTheEffectWaitsOffUntilAsked) {
    TestWorld w;
    GameObject* g = w->CreateObject("Sparkle");
    auto* ps = g->AddComponent<ParticleSystem>();
    auto* sparkle = g->AddComponent<BonusSparkle>();
    sparkle->sparkleEffect = ps;
    w.Step();
    EXPECT_FALSE(ps->isPlaying()) << "off before it is activated";
    sparkle->ActivateSparkle();
    // Three frames move the effect's clock off zero, so a restart by the second activation would
    // be visible in time().
    w.Step(3);
    const float played = ps->time();
    sparkle->ActivateSparkle();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), played) << "a second activation does not restart it";
    sparkle->DeactivateSparkle();
    EXPECT_FALSE(sparkle->isActivated);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(BonusSparkle, WithoutAnEffectItNamesItsObject) {
    TestWorld w;
    // sparkleEffect is left unset; the first step then has to log an error that carries the
    // object's name.
    w->CreateObject("Glitter")->AddComponent<BonusSparkle>();
    w.Step();
    EXPECT_TRUE(w.log().Contains(LogLevel::Error, "Glitter"));
}

}  // namespace
}  // namespace sky::test
