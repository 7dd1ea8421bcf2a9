/*
 * Steps a test world in 1/64 s frames and checks how many particles a system holds, how they move
 * and age, and when playback ends. The fixture supplies one system that emits nothing by itself
 * and whose particles outlive the tests, so a test switches on just the setting it measures.
 * Settings are written after the component is added and before the first step, and still apply to
 * that first cycle. The closing tests build their own worlds to compare runs by seed.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // Frames of 1/64 s: emission times add up exactly.
    test::TestWorld w{1.0 / 64.0};
    // Members are initialised in declaration order, and this one needs the world above it just as
    // the system below needs this object.
    GameObject* fx = w->CreateObject("Sparks");
    ParticleSystem* ps = Make(fx);

    static ParticleSystem* Make(GameObject* g) {
        auto* p = g->AddComponent<ParticleSystem>();
        p->startLifetime = 100;  // nothing dies unless a test says so
        // With no steady rate, a change in the count can be traced to a burst or to Emit.
        p->rateOverTime = 0;
        return p;
    }
};

TEST_F(ParticleSystemTest, RateEmitsItsCountPerSecond) {
    ps->rateOverTime = 10;
    // 64 frames are one second, giving 10 particles; 32 more are half a second, adding 5.
    w.Step(64);
    EXPECT_EQ(ps->particleCount(), 10);
    w.Step(32);
    EXPECT_EQ(ps->particleCount(), 15);
}

// The count expected once the world clock reaches a time. Nothing dies in this test, so counts
// accumulate from row to row.
struct BurstCase {
    double at;
    int expected;
};

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesEveryCycle) {
    ps->duration = 2;
    // The third burst fires twice, 0.25 s apart: 5 at 0, 3 at 0.5, 2 at 1.0 and 2 at 1.25 make 12.
    // The 2 s cycle then restarts and the first burst brings 17.
    ps->bursts = {{0, 5, 1, 0}, {0.5f, 3, 1, 0}, {1.0f, 2, 2, 0.25f}};
    const BurstCase table[] = {{0.25, 5}, {0.5, 8}, {0.98, 8}, {1.0, 10}, {1.25, 12}, {1.98, 12}, {2.25, 17}};
    for (const BurstCase& row : table) {
        while (w->time.time + 1e-9 < row.at) w.Step();
        EXPECT_EQ(ps->particleCount(), row.expected) << "at " << row.at;
    }
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    ps->rateOverTime = 1000;
    ps->maxParticles = 50;
    ps->bursts = {{0, 30, 1, 0}};
    // The burst's 30 and the rate's 1000 together far exceed the cap. Emit afterwards has to
    // respect it too.
    w.Step(64);
    EXPECT_EQ(ps->particleCount(), 50);
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 50);
}

TEST_F(ParticleSystemTest, ParticlesDieWhenTheirLifetimeRunsOut) {
    ps->startLifetime = 1;
    ps->bursts = {{0, 5, 1, 0}};
    w.Step();
    EXPECT_EQ(ps->particleCount(), 5);
    // The frame that emits a particle does not age it: after 64 frames the burst has aged 63/64 s
    // and has 1/64 s left, so it takes a 65th frame to remove it.
    w.Step(63);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_FLOAT_EQ(ps->particles()[0].remainingLifetime, 1.0f / 64);
    w.Step();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());  // looping: the next cycle may emit again
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsEmittingThenStopsPlaying) {
    ps->looping = false;
    ps->duration = 1;
    ps->rateOverTime = 10;
    ps->startLifetime = 0.5f;
    ps->stopAction = ParticleStopAction::Destroy;
    int stopped = 0;
    ps->OnSystemStopped.Subscribe([&] { ++stopped; });
    // The reference turns false once the object is destroyed, which the raw fx pointer could not
    // show.
    Ref<GameObject> ref(fx);
    // One second uses up the whole duration, but particles emitted in its last half second are
    // still within their 0.5 s lifetime.
    w.Step(64);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // its last particles still live
    EXPECT_FLOAT_EQ(ps->time(), 1.0f);
    int left = ps->particleCount();
    EXPECT_GT(left, 0);
    // Another second outlasts those particles, so the system stops and its object is destroyed; ps
    // and fx must not be used after this.
    w.Step(64);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(ref);  // the stop action destroyed the object
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesUnlessCleared) {
    ps->bursts = {{0, 4, 1, 0}};
    ps->stopAction = ParticleStopAction::Disable;
    w.Step();
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    w.Step(3);
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_TRUE(fx->activeSelf());  // the stop action waits for the last particle
    // Clearing removes the particles at once, without a step. The step below gives the pending
    // stop action its chance to run.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    w.Step();
    EXPECT_FALSE(fx->activeSelf());
}

TEST_F(ParticleSystemTest, PlaysOnCreateOnlyWhenAskedAndEmitWorksWhenStopped) {
    GameObject* quiet = w->CreateObject("Quiet");
    auto* q = Make(quiet);
    q->playOnAwake = false;
    q->bursts = {{0, 3, 1, 0}};
    ps->bursts = {{0, 3, 1, 0}};
    w.Step(2);
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_EQ(q->particleCount(), 0);
    EXPECT_TRUE(q->isStopped());
    // Emit adds particles without starting playback.
    q->Emit(2);
    EXPECT_EQ(q->particleCount(), 2);
    EXPECT_FALSE(q->isPlaying());
    // Play begins a cycle at time 0, so the burst of 3 joins the 2 emitted by hand.
    q->Play();
    w.Step();
    EXPECT_EQ(q->particleCount(), 5);
}

TEST_F(ParticleSystemTest, PauseFreezesAndPlayResumes) {
    // At 64 per second one particle appears per frame: 4 before the pause, and 5 one frame after
    // resuming, so the ten paused frames are not caught up.
    ps->rateOverTime = 64;
    w.Step(4);
    Vec3 before = ps->particles()[0].position;
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    w.Step(10);
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_EQ(ps->particles()[0].position, before);
    ps->Play();
    w.Step();
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, GravityAndSpeedMoveParticles) {
    ps->shape = ParticleShape::Box;
    // A box of zero size puts the particle exactly at the origin, heading along +z, so the
    // expected position needs no tolerance for spread.
    ps->boxSize = Vec3(0);
    ps->startSpeed = 2;
    ps->gravityModifier = 1;
    ps->Emit(1);
    w.Step(64);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    EXPECT_NEAR(p.velocity.z, 2, 1e-5f);
    EXPECT_NEAR(p.position.z, 2, 1e-4f);
    // The exact drop after one second is 9.81 / 2 = 4.905 m. Summing over 64 frames gives about
    // 4.83 or 4.98 depending on whether position or velocity is updated first, and the bound
    // admits both.
    EXPECT_LT(p.position.y, -4.5f);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindLocalOnesFollow) {
    fx->transform().SetPosition(Vec3(10, 0, 0));
    // A yaw of 90 degrees turns local +z into world +x, and zero angle and radius remove the
    // random spread.
    fx->transform().SetEulerAngles(Vec3(0, 90, 0));
    ps->angle = 0;
    ps->radius = 0;
    ps->startSpeed = 1;
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->Emit(1);
    Particle p = ps->particles()[0];
    EXPECT_NEAR(glm::length(p.position - Vec3(10, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(p.velocity - Vec3(1, 0, 0)), 0, 1e-5f);  // the cone points along the yaw
    ps->simulationSpace = ParticleSimulationSpace::Local;
    ps->Emit(1);
    // In local space the new particle keeps emitter coordinates, so neither the object's offset of
    // 10 nor its yaw shows up.
    EXPECT_EQ(ps->particles()[1].position, Vec3(0));
    EXPECT_EQ(ps->particles()[1].velocity, Vec3(0, 0, 1));
}

TEST_F(ParticleSystemTest, StartValuesComeFromTheirRanges) {
    ps->startLifetime = FloatRange(1, 2);
    ps->startSize = FloatRange(0.5f, 0.75f);
    ps->startSpeed = FloatRange(3, 4);
    ps->startColor = ColorRange(Color(1, 0, 0, 1), Color(0, 0, 1, 1));
    ps->shape = ParticleShape::Sphere;
    ps->radius = 2;
    ps->Emit(200);
    // Both start outside the 1 to 2 range on the far side, so the first particle replaces them.
    float minLife = 10, maxLife = 0;
    for (const Particle& p : ps->particles()) {
        minLife = std::min(minLife, p.startLifetime);
        maxLife = std::max(maxLife, p.startLifetime);
        EXPECT_GE(p.size, 0.5f);
        EXPECT_LE(p.size, 0.75f);
        // Red falls as blue rises by one shared blend factor, so they sum to 1; separate draws per
        // channel would break this.
        EXPECT_NEAR(p.color.r + p.color.b, 1, 1e-5f);
        EXPECT_EQ(p.color.g, 0);
        EXPECT_LE(glm::length(p.position), 2 + 1e-4f);
        float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 3 - 1e-4f);
        EXPECT_LE(speed, 4 + 1e-4f);
    }
    // Checks that the draws spread over the range: for 200 even draws, the chance that none falls
    // in the lowest tenth is 0.9^200, below one in a billion.
    EXPECT_LT(minLife, 1.1f);
    EXPECT_GT(maxLife, 1.9f);
}

TEST_F(ParticleSystemTest, ConeSpreadStaysWithinItsAngle) {
    ps->angle = 30;
    ps->Emit(200);
    float widest = 0;
    for (const Particle& p : ps->particles()) {
        float a = math::Angle(p.velocity, Vec3(0, 0, 1));
        EXPECT_LE(a, 30.01f);
        widest = std::max(widest, a);
        EXPECT_NEAR(p.position.z, 0, 1e-6f);
        EXPECT_LE(glm::length(p.position), 1 + 1e-5f);
    }
    // Without a lower bound, a cone that sent everything straight ahead would pass too.
    EXPECT_GT(widest, 20);
}

TEST_F(ParticleSystemTest, LifetimeTintAndSize) {
    ps->startLifetime = 1;
    ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
    ps->sizeOverLifetimeEnd = 3;
    ps->Emit(1);
    // 32 frames are half of the 1 s life: alpha is halfway from 1 to 0, and size halfway from 1 to
    // 3.
    w.Step(32);
    EXPECT_FLOAT_EQ(ps->particles()[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(ps->particles()[0].size, 2);
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingReplays) {
    ps->bursts = {{0, 2, 1, 0}};
    w.Step(2);
    // Deactivation clears the particles immediately. Reactivation starts a new cycle, so the burst
    // at 0 fires again and the count is 2, not 4.
    fx->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    fx->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    w.Step();
    EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(ParticleSystemTest, BadSettingsAreLoggedAndFixed) {
    ps->Stop();
    ps->duration = 0;
    ps->maxParticles = -5;
    // Play corrects the settings themselves, since they are read back with no step in between.
    ps->Play();
    EXPECT_EQ(ps->duration, 1);
    EXPECT_EQ(ps->maxParticles, 0);
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "ParticleSystem: длительность должна быть больше нуля"));
    EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "ParticleSystem: отрицательное maxParticles"));
}

TEST_F(ParticleSystemTest, TheRendererSeesOnlyActiveEnabledSystems) {
    const auto& listed = RenderRegistry::Of(w.world())->particles;
    // Compares addresses without reading the system, since the last use asks about one that has
    // been destroyed.
    auto has = [&](const ParticleSystem* p) {
        for (const auto& ref : listed.items())
            if (ref.Get() == p) return true;
        return false;
    };
    ParticleSystem* other = Make(w->CreateObject("Glow"));
    EXPECT_TRUE(has(ps));
    EXPECT_TRUE(has(other));
    EXPECT_EQ(ps->blendMode, ParticleBlendMode::Alpha);  // unless a system asks to add light
    ps->SetEnabled(false);
    EXPECT_FALSE(has(ps));
    ps->SetEnabled(true);
    fx->SetActive(false);
    EXPECT_FALSE(has(ps));
    fx->SetActive(true);
    EXPECT_TRUE(has(ps));
    w->Destroy(&other->gameObject());
    w.Step();
    EXPECT_FALSE(has(other));
    EXPECT_TRUE(has(ps));
}

// Bypasses Make so that the default emission rate applies, and returns where the particles are
// after 30 frames.
std::vector<Vec3> Positions(uint64_t seed) {
    test::TestWorld w(1.0 / 64.0, seed);
    auto* p = w->CreateObject("Fx")->AddComponent<ParticleSystem>();
    p->shape = ParticleShape::Sphere;
    w.Step(30);
    std::vector<Vec3> out;
    for (auto& q : p->particles()) out.push_back(q.position);
    return out;
}

TEST(ParticleSeeds, TheSameSeedReplaysTheSameEffect) {
    auto a = Positions(5);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, Positions(5));
    EXPECT_NE(a, Positions(6));
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// Effects are only seen: however many particles a frame emits, the game's own draws
// come out the same (a replay, a bot's choices), and a seed still replays the effect.
TEST(ParticleRandomness, EmittingNeverShiftsTheGamesRandomDraws) {
    auto draws = [](int particles) {
        test::TestWorld w;
        auto* ps = w->CreateObject("Sparks")->AddComponent<ParticleSystem>();
        ps->startLifetime = 100;
        ps->rateOverTime = 0;
        ps->Emit(particles);
        // The draws come after the emission, so any number it took from the world's generator
        // would shift them. Braces fix their order from left to right.
        return std::vector<float>{w->random.Value(), w->random.Value(), w->random.Value()};
    };
    EXPECT_EQ(draws(0), draws(500));

    auto firstSize = [] {
        test::TestWorld w;
        auto* ps = w->CreateObject("Sparks")->AddComponent<ParticleSystem>();
        // A range is needed here, since a fixed size would match whatever the random numbers were.
        ps->startSize = FloatRange(0.1f, 2.0f);
        ps->Emit(1);
        return ps->particles().front().size;
    };
    EXPECT_EQ(firstSize(), firstSize());
}

}  // namespace
}  // namespace sky
