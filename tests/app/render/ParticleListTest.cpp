/*
 * Tests how a ParticleList gathers the live particles of a world's systems into sprites, in one
 * batch per blend mode, for a given eye point and view direction. Each test emits by hand, calls
 * Build and reads the instances, batches or system count. Start values such as colour and size
 * must be set before the Emit that should use them; the blend mode can change later, because it is
 * Build that needs it.
 */
#include "app/render/ParticleList.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/Canvas.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// The camera sits at the origin looking along +Z; sprites are placed by hand with Emit
// and a zero speed, so every particle stays where its system stands.
class ParticleListTest : public ::testing::Test {
protected:
    // The zero-sized box makes every particle start exactly at the object's position. A count of 0
    // gives an empty system, so the caller can change its start values before emitting.
    ParticleSystem* System(const std::string& name, const Vec3& at, int count, GameObject* parent = nullptr) {
        GameObject* g = w->CreateObject(name, parent);
        g->transform().SetPosition(at);
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->startSpeed = 0;
        ps->startLifetime = 100;
        ps->shape = ParticleShape::Box;
        ps->boxSize = Vec3(0);
        ps->Emit(count);
        return ps;
    }
    void Build() { list.Build(*RenderRegistry::Of(w.world()), Vec3(0), Vec3(0, 0, 1)); }
    test::TestWorld w;
    ParticleList list;
};

TEST_F(ParticleListTest, EverySystemGoesIntoOneBatchPerBlendFarthestAlphaFirst) {
    System("Near", {0, 0, 5}, 2);
    System("Far", {0, 0, 40}, 3);
    auto* glow = System("Glow", {1, 0, 10}, 4);
    glow->blendMode = ParticleBlendMode::Additive;
    System("Middle", {0, 0, 20}, 1);
    Build();
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.systems, 4u);
    const ParticleBatch& alpha = list.batches[0];
    const ParticleBatch& additive = list.batches[1];
    EXPECT_EQ(alpha.blend, ParticleBlendMode::Alpha);
    EXPECT_EQ(alpha.count, 6u);
    EXPECT_EQ(additive.blend, ParticleBlendMode::Additive);
    // The batches share one array: 2 + 3 + 1 alpha sprites fill indices 0 to 5, so the additive
    // ones start at 6.
    EXPECT_EQ(additive.first, 6u);
    EXPECT_EQ(additive.count, 4u);
    ASSERT_EQ(list.instances.size(), 10u);
    // Three sprites from Far, one from Middle, two from Near, although Near was created first.
    const float expectedZ[] = {40, 40, 40, 20, 5, 5};
    for (uint32_t i = 0; i < alpha.count; ++i) EXPECT_FLOAT_EQ(list.instances[i].positionSize.z, expectedZ[i]) << i;
    for (uint32_t i = additive.first; i < additive.first + additive.count; ++i)
        EXPECT_FLOAT_EQ(list.instances[i].positionSize.x, 1.0f);
}

TEST_F(ParticleListTest, SpritesCarryTheirColourAndSizeInWorldSpace) {
    auto* ps = System("Sparks", {0, 0, 0}, 0);
    ps->startColor = Color(1, 0.5f, 0.25f, 0.75f);
    ps->startSize = 0.4f;
    ps->Emit(1);
    // Local simulation: the object's move, turn and scale carry its particles with it.
    ps->transform().SetPosition(Vec3(0, 2, 10));
    ps->transform().SetLocalScale(Vec3(1, 3, 1));
    Build();
    ASSERT_EQ(list.instances.size(), 1u);
    const ParticleInstance& s = list.instances[0];
    EXPECT_EQ(Vec3(s.positionSize), Vec3(0, 2, 10));
    // Only y is scaled, yet the sprite, which has a single size, grows by the full 3: 0.4 becomes
    // 1.2.
    EXPECT_FLOAT_EQ(s.positionSize.w, 0.4f * 3);
    EXPECT_EQ(s.color, Vec4(1, 0.5f, 0.25f, 0.75f));

    // World simulation: particles stay where they were emitted.
    auto* trail = System("Trail", {0, 0, 0}, 0);
    trail->simulationSpace = ParticleSimulationSpace::World;
    trail->transform().SetPosition(Vec3(3, 0, 12));
    trail->Emit(1);
    // Moved after the emit: if the sprite followed its object, it would turn up at x -50.
    trail->transform().SetPosition(Vec3(-50, 0, 12));
    Build();
    ASSERT_EQ(list.instances.size(), 2u);
    // Index 0 is the trail because it is farther away, at z 12 against 10 for the sparks.
    EXPECT_EQ(Vec3(list.instances[0].positionSize), Vec3(3, 0, 12));
}

// Each system but Paused is dropped for a reason of its own: zero alpha, zero size, behind the
// camera, or emptied by being disabled. The two paused sprites are all that remain.
TEST_F(ParticleListTest, NothingToSeeIsLeftOut) {
    auto* clear = System("Clear", {0, 0, 10}, 0);
    clear->startColor = Color(1, 1, 1, 0);
    clear->Emit(3);
    auto* flat = System("Flat", {0, 0, 10}, 0);
    flat->startSize = 0;
    flat->Emit(3);
    System("Behind", {0, 0, -10}, 3);
    auto* off = System("Off", {0, 0, 10}, 3);
    off->gameObject().SetActive(false);
    off->gameObject().SetActive(true);  // re-enabled: registered again, cleared by the disable
    System("Paused", {0, 0, 10}, 2)->Pause();  // frozen, still drawn
    Build();
    ASSERT_EQ(list.instances.size(), 2u);
    // Counts the systems that gave sprites, not those registered.
    EXPECT_EQ(list.systems, 1u);
    // Here the component is disabled, not its object as above; its five sprites must stay out too.
    System("Gone", {0, 0, 10}, 5)->SetEnabled(false);
    Build();
    EXPECT_EQ(list.instances.size(), 2u);
}

TEST_F(ParticleListTest, SystemsOnTheScreenCanvasAreNotWorldSprites) {
    GameObject* hud = w->CreateObject("HUD");
    // The render mode is left at its default, which the test relies on being a screen canvas.
    hud->AddComponent<Canvas>();
    System("CounterSparks", {0, 0, 10}, 4, hud);
    GameObject* sign = w->CreateObject("Sign");
    sign->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    System("SignSparks", {0, 0, 10}, 2, sign);
    Build();
    // The systems hold 4 and 2 particles, so the total shows which canvas was let through.
    EXPECT_EQ(list.instances.size(), 2u);
}

TEST_F(ParticleListTest, ASteadyFrameKeepsItsArrays) {
    System("A", {0, 0, 10}, 50);
    System("B", {0, 0, 20}, 50)->blendMode = ParticleBlendMode::Additive;
    Build();
    // Kept only to compare addresses; it would dangle if a later Build reallocated the array.
    const ParticleInstance* data = list.instances.data();
    const size_t capacity = list.instances.capacity();
    // The same 100 sprites are gathered again each time, so a Build that reuses its storage has no
    // need to grow or replace it.
    for (int i = 0; i < 3; ++i) Build();
    EXPECT_EQ(list.instances.data(), data);
    EXPECT_EQ(list.instances.capacity(), capacity);
    EXPECT_EQ(list.instances.size(), 100u);
}

}  // namespace
}  // namespace sky
