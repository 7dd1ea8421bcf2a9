/*
 * Checks the generated city first as plain layout data and then as a built scene. The layout tests
 * call GenerateCityLayout without a world and look at repeatability, heights and spacing. The
 * scene tests load BuildDefaultCity into a TestWorld, step it so the objects come to life, and
 * inspect the player, camera, lighting, buildings and sound. The two halves meet where the scene's
 * building count is compared with a freshly generated layout, which holds only while the same seed
 * gives the same city.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "audio/AudioManager.h"
#include "audio/SettingsManager.h"
#include "audio/UIAudioHandler.h"
#include "content/CityLayout.h"
#include "content/DefaultCity.h"
#include "core/GameRestartManager.h"
#include "core/GroundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "support/TestWorld.h"

namespace sky::content {
namespace {

TEST(CityLayout, SameSeedSameCity) {
    CityLayout a = GenerateCityLayout(), b = GenerateCityLayout();
    ASSERT_EQ(a.buildings.size(), b.buildings.size());
    for (size_t i = 0; i < a.buildings.size(); ++i) {
        EXPECT_EQ(a.buildings[i].name, b.buildings[i].name);
        EXPECT_EQ(a.buildings[i].base, b.buildings[i].base);
        EXPECT_EQ(a.buildings[i].size, b.buildings[i].size);
    }
    CityLayout other = GenerateCityLayout(kDefaultCitySeed + 1);
    bool differs = other.buildings.size() != a.buildings.size();
    // Sizes are compared only while differs is still false, which means both lists have the same
    // length, so the index is valid in both.
    for (size_t i = 0; !differs && i < a.buildings.size(); ++i) differs = other.buildings[i].size != a.buildings[i].size;
    EXPECT_TRUE(differs);
}

TEST(CityLayout, SkylineRisesFromALowStartArea) {
    CityLayout city = GenerateCityLayout();
    EXPECT_GE(city.buildings.size(), 200u);
    float tallest = 0;
    int over100 = 0;
    for (const auto& b : city.buildings) {
        tallest = std::max(tallest, b.size.y);
        over100 += b.size.y > 100;
        // Distance is measured on the ground from the origin, without height. A building at (60,
        // 40) is about 72 away and must stay at 15 or lower; one at (60, 50) is about 78 away and
        // is free to be taller.
        if (glm::length(Vec2(b.base.x, b.base.z)) < 75.0f) {
            EXPECT_LE(b.size.y, 15.0f) << b.name << " near the start";
        }
    }
    EXPECT_GT(tallest, 150.0f);
    EXPECT_GE(over100, 5);
}

TEST(CityLayout, BuildingsStayOnTheirBlocksAndApart) {
    CityLayout city = GenerateCityLayout();
    const float half = CityLayout::kBlockSize * 0.5f;
    std::set<std::string> names;
    for (const auto& b : city.buildings) {
        // The insert reports false when the name is already in the set, so a repeated name fails
        // here.
        EXPECT_TRUE(names.insert(b.name).second) << "duplicate " << b.name;
        // The nearest block centre must hold the whole footprint: streets stay clear.
        Vec2 c(std::round(b.base.x / CityLayout::kPitch) * CityLayout::kPitch,
               std::round(b.base.z / CityLayout::kPitch) * CityLayout::kPitch);
        // The offset from the block centre plus half the width is how far the building reaches.
        // One 20 wide standing 12 off the centre reaches 22, which must not pass half the block.
        EXPECT_LE(std::fabs(b.base.x - c.x) + b.size.x * 0.5f, half) << b.name;
        EXPECT_LE(std::fabs(b.base.z - c.y) + b.size.z * 0.5f, half) << b.name;
        // Positions nearest the origin round to block (0, 0), which has to stay empty for the
        // player.
        EXPECT_FALSE(c == Vec2(0)) << b.name << " stands on the start area";
    }
    for (size_t i = 0; i < city.buildings.size(); ++i)
        for (size_t k = i + 1; k < city.buildings.size(); ++k) {
            const auto &a = city.buildings[i], &b = city.buildings[k];
            // Two footprints are apart when a gap on either axis separates them. Widths of 10 and
            // 20 need centres at least 15 apart on x, or the matching distance on z. Touching
            // walls are allowed.
            bool apart = std::fabs(a.base.x - b.base.x) >= (a.size.x + b.size.x) * 0.5f ||
                         std::fabs(a.base.z - b.base.z) >= (a.size.z + b.size.z) * 0.5f;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
}

// Each test gets a fresh city, since the test framework makes a new fixture object for every test.
class DefaultCityScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is set through a static call, not on this world, so it is given before
        // every load instead of relying on what another test used.
        Camera::SetScreenSize(1280, 720);
        w.Load(BuildDefaultCity);
        w.Step();
    }
    test::TestWorld w;
};

TEST_F(DefaultCityScene, PlayerStandInIsABlockyCharacterAtTheStart) {
    GameObject* player = w->FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->name, "Player");
    EXPECT_LT(glm::length(Vec2(player->transform().position().x, player->transform().position().z)), 10.0f);
    for (const char* part : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}) {
        GameObject* g = player->FindDeep(part);
        ASSERT_NE(g, nullptr) << part;
        // The renderer may sit on the part itself or on an object below it.
        auto* r = g->GetComponentInChildren<MeshRenderer>();
        ASSERT_NE(r, nullptr) << part;
        EXPECT_GT(r->bounds().size().y, 0.1f) << part;
    }
    // Head above body above legs, all within the character's height.
    auto top = [&](const char* n) {
        return player->FindDeep(n)->GetComponentInChildren<MeshRenderer>()->bounds().max().y;
    };
    float feet = player->transform().position().y;
    EXPECT_LT(top("LegL"), top("Body"));
    EXPECT_LT(top("Body"), top("Head"));
    EXPECT_NEAR(top("Head") - feet, 1.8f, 0.05f);  // a 1.8 m character
}

TEST_F(DefaultCityScene, MainCameraLooksAtThePlayer) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // One metre up is about the middle of the 1.8 m character, a better aim than the feet.
    Vec3 p = cam->WorldToViewportPoint(w->FindWithTag("Player")->transform().position() + Vec3(0, 1, 0));
    // A positive z means the point lies in front of the camera. Without this check the x and y
    // limits could be met by a point behind it.
    EXPECT_GT(p.z, 0.0f);
    EXPECT_GT(p.x, 0.3f);
    EXPECT_LT(p.x, 0.7f);
    EXPECT_GT(p.y, 0.05f);
    EXPECT_LT(p.y, 0.5f);
}

TEST_F(DefaultCityScene, SunSkyAndFogAreSet) {
    auto* rs = RenderSettings::Of(w.world());
    ASSERT_NE(rs->skybox, nullptr);
    EXPECT_EQ(rs->skybox->shader(), ShaderKind::Sky);
    EXPECT_TRUE(rs->skybox->HasProperty("_Exposure"));
    EXPECT_TRUE(rs->fog);
    EXPECT_LT(rs->fogStartDistance, rs->fogEndDistance);
    ASSERT_TRUE(rs->sun);
    EXPECT_EQ(rs->sun->type, LightType::Directional);
    EXPECT_LT(rs->sun->direction().y, -0.3f);  // shining down
}

TEST_F(DefaultCityScene, EverySkyscraperHasAFacadeBodyAndAFlatRoof) {
    GameObject* buildings = w->Find("City/Buildings");
    ASSERT_NE(buildings, nullptr);
    EXPECT_EQ(buildings->children().size(), GenerateCityLayout().buildings.size());
    for (GameObject* b : buildings->children()) {
        auto* body = b->FindChild("Body")->GetComponent<MeshRenderer>();
        auto* roof = b->FindChild("Roof")->GetComponent<MeshRenderer>();
        ASSERT_TRUE(body && roof) << b->name;
        EXPECT_EQ(body->drawMaterial().shader(), ShaderKind::Building);
        EXPECT_TRUE(body->instanceColor.has_value());
        // The tint is carried by instanceColor on each renderer, so the bodies can go on sharing a
        // material.
        EXPECT_FALSE(body->hasInstancedMaterial());  // tints never copy materials
        // The roof's top lies 5 cm above the body's, within 1 mm: a body ending at 100 needs a
        // roof ending at 100.05.
        EXPECT_NEAR(roof->bounds().max().y, body->bounds().max().y + 0.05f, 1e-3f) << b->name;
        // The quaternion is written with w first, so this is the identity and the roof must have
        // no rotation at all.
        EXPECT_LT(math::Angle(roof->transform().rotation(), Quat(1, 0, 0, 0)), 0.01f);
    }
}

TEST_F(DefaultCityScene, ReloadingBuildsTheSameScene) {
    size_t count = w->ObjectCount();
    // This only requests the reload, so the world has to be stepped before the new scene can be
    // counted.
    w->RequestReloadScene();
    w.Step(2);  // managers kept across loads meet their new duplicates, which go a frame later
    EXPECT_EQ(w->ObjectCount(), count);
    EXPECT_NE(w->FindWithTag("Player"), nullptr);
    EXPECT_NE(Camera::main(), nullptr);
}

}  // namespace
}  // namespace sky::content

namespace sky::content {
namespace {

TEST(DefaultCitySound, MusicFromTheStartGroundAreasAndTheSettingsScreen) {
    Camera::SetScreenSize(1280, 720);
    test::TestWorld w;
    w.Load(BuildDefaultCity);
    w.Step(2);
    auto* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio->musicSource.Get(), nullptr);
    EXPECT_TRUE(audio->musicSource->isPlaying());
    EXPECT_NE(GameRestartManager::Instance(), nullptr);
    ASSERT_NE(SettingsManager::Instance(), nullptr);
    // The instance must exist although its object is inactive, so the settings can be reached
    // before the screen is first opened.
    EXPECT_FALSE(SettingsManager::Instance()->gameObject().activeSelf()) << "closed at the start";
    int areas = 0;
    for (auto* g : w->FindObjectsOfType<GroundController>()) {
        ++areas;
        // The comparison works both ways: Ground1 must hold the player and every other area must
        // not.
        EXPECT_EQ(g->isPlayerInside, g->gameObject().name == "Ground1") << g->gameObject().name;
    }
    // The count also keeps the loop above from passing when no area was found.
    EXPECT_EQ(areas, 3);
    EXPECT_NE(w->FindObjectOfType<UIAudioHandler>(), nullptr);
    EXPECT_GT(w->FindObjectOfType<UIAudioHandler>()->boundButtons(), 5);
}

}  // namespace
}  // namespace sky::content
