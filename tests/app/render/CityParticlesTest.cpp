// The default city's effects reach the draw arrays: a save cube's burst as the player
// touches it goes to the 3D pass, a rooftop win's sparks on the wins counter to the UI's.
#include <gtest/gtest.h>

#include "app/render/ParticleList.h"
#include "app/render/ScreenParticleList.h"
#include "content/DefaultCity.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "support/StartScreens.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

// Brings the city to a playable state, so a test only has to teleport the player, wait for an
// effect and gather it.
class CityParticlesTest : public ::testing::Test {
public:
    // Asks for a live particle too, since a playing system with none gives the list nothing to
    // gather. saveEffect must be set before this is polled.
    bool SaveBurstPlays() { return saveEffect->isPlaying() && saveEffect->particleCount() > 0; }
    // Looks the path up afresh on each poll, so it notices sparks that are created while the world
    // steps.
    bool WinSparksShow() { return w->Find("HUD/WinsCounter/Text/BonusSparks") != nullptr; }

protected:
    void SetUp() override {
        Camera::SetScreenSize(1280, 720);
        // The UI gets its size through its own call; keep it equal to the camera's.
        w.ui().SetScreenSize({1280, 720});
        w.Load(content::BuildDefaultCity);
        w.Step(3);
        PassStartScreens(w);
        w.Advance(2.5);  // past the start-up grace of the save cubes
    }
    // Where the automation's teleport puts the player.
    void Teleport(const Vec3& at) { w->FindWithTag("Player")->transform().SetPosition(at); }
    // Tests the condition before each step, so a state that already holds returns true without
    // stepping. The deadline runs on unscaled time, whatever happens to the game's time scale.
    bool AdvanceUntil(bool (CityParticlesTest::*done)(), double seconds) {
        for (double end = w->time.unscaledTime + seconds; w->time.unscaledTime < end; w.Step())
            if ((this->*done)()) return true;
        return false;
    }

    test::TestWorld w;
    // Null until a test looks it up in the loaded city.
    ParticleSystem* saveEffect = nullptr;
};

TEST_F(CityParticlesTest, ASaveCubesBurstIsGatheredForTheMainCamera) {
    GameObject* cube = w->Find("SaveCube (1)");
    ASSERT_NE(cube, nullptr);
    saveEffect = w->Find("SaveCube (1)/SaveEffect")->GetComponent<ParticleSystem>();
    ASSERT_NE(saveEffect, nullptr);
    const Vec3 at = cube->transform().position();
    Teleport(at);
    ASSERT_TRUE(AdvanceUntil(&CityParticlesTest::SaveBurstPlays, 2));
    w.Step(3);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    ParticleList list;
    list.Build(*RenderRegistry::Of(w.world()), cam->transform().position(), cam->transform().forward());
    size_t gold = 0;
    for (const ParticleInstance& s : list.instances) {
        // The conversion to Vec3 drops w, which holds the sprite's size.
        const bool near = glm::distance(Vec3(s.positionSize), at) < 4.0f;
        // Gold means clearly more red than blue: a white sprite has a difference of 0 and is not
        // counted, while red 1 with blue 0.3 gives 0.7 and is. The size limit leaves out specks.
        if (near && s.color.x > s.color.z + 0.3f && s.positionSize.w > 0.1f) ++gold;
    }
    // The total in the message tells an empty list from one full of sprites with the wrong place,
    // colour or size.
    EXPECT_GE(gold, 20u) << list.instances.size() << " sprites in all";
}

TEST_F(CityParticlesTest, ARooftopWinsSparksGoOverTheWinsCounter) {
    GameObject* zone = w->Find("City/Buildings/Skyscraper_038/WinZone");
    ASSERT_NE(zone, nullptr);
    Teleport(zone->transform().position());
    ASSERT_TRUE(AdvanceUntil(&CityParticlesTest::WinSparksShow, 3));
    w.Step(3);
    ScreenParticleList list;
    list.Build(*RenderRegistry::Of(w.world()));
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(list.sprites.empty());
    const Vec2 counter = w->Find("HUD/WinsCounter/Text")->GetComponent<RectTransform>()->screenRect().center();
    for (const ScreenSprite& s : list.sprites) {
        // Holds for every sprite gathered, so another screen effect playing far from the counter
        // would fail the test as well.
        EXPECT_LT(glm::distance(s.position, counter), 200.0f);
        EXPECT_GT(s.radius, 2.0f);  // visible on a 720 pixel screen, not specks
    }
}

}  // namespace
}  // namespace sky
