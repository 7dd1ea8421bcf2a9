// What the player sees in the default city: the portal's sign in the street, the
// jump counter of the first series and the camera against the buildings.
#include <gtest/gtest.h>

#include <vector>

#include "content/Templates.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "progression/PortalController.h"
#include "scenarios/CityScenario.h"

namespace sky::test {
namespace {

// Root path of the sign. The checks below append child paths to it, so renaming the portal object
// or its sign breaks every lookup here at once.
constexpr const char* kSign = "Portal_District 2/Sign";

TEST(PresentationScenario, ThePortalSignStandsAtItsPortalAndFollowsTheWins) {
    CityScenario city;
    auto* portal = city->FindObjectOfType<PortalController>();
    ASSERT_NE(portal, nullptr);
    GameObject* sign = city.Find(kSign);
    ASSERT_NE(sign, nullptr);
    auto* canvas = sign->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->isWorldSpace());
    // Above the gate it belongs to, not on the screen.
    const Vec3 gate = portal->transform().position(), at = sign->transform().position();
    // Only x and z enter the distance, so height cannot hide a sideways offset; the height above
    // the gate is checked separately.
    EXPECT_LT(glm::length(Vec2(at.x - gate.x, at.z - gate.z)), 1.0f);
    EXPECT_GT(at.y, gate.y + 8);
    std::vector<UIDrawItem> items;
    city.tw().ui().BuildDrawList(items);
    // Each drawn graphic is traced through its parents up to the root, so a graphic nested at any
    // depth under the sign is caught, not just a direct child.
    for (const UIDrawItem& item : items)
        for (GameObject* g = &item.graphic->gameObject(); g; g = g->parent())
            ASSERT_NE(g, sign) << "the sign is drawn over the screen";
    Vec2 centre;
    // Raycast runs only when ScreenCentre succeeds, because centre has no usable value otherwise.
    // A panel without a screen position therefore passes.
    EXPECT_FALSE(city.ScreenCentre(std::string(kSign) + "/Panel", centre) &&
                 city.tw().ui().Raycast(centre) != nullptr)
        << "the sign takes pointers";

    EXPECT_EQ(city.TextOf(std::string(kSign) + "/Panel/Name"), "District 2");
    EXPECT_EQ(city.TextOf(std::string(kSign) + "/Panel/Status"), "3 wins need");
    EXPECT_EQ(city.TextOf(std::string(kSign) + "/Panel/Progress/Count"), "0/3");

    // One win from the floating zone by the start.
    auto* zone = city->Find("InstantWinZone");
    ASSERT_NE(zone, nullptr);
    city.Teleport(zone->transform().position());
    ASSERT_TRUE(city.AdvanceUntil([&] { return city.game()->Wins == 1; }, 3));
    city.Advance(0.2);
    // Both texts derive from the price of 3: with one win the count reads 1/3 and the status 3 - 1
    // = 2.
    EXPECT_EQ(city.TextOf(std::string(kSign) + "/Panel/Progress/Count"), "1/3");
    EXPECT_EQ(city.TextOf(std::string(kSign) + "/Panel/Status"), "2 wins need");
}

TEST(PresentationScenario, TheFirstJumpAfterTheStartLeavesAFullSeriesLessOne) {
    CityScenario city;
    ASSERT_TRUE(city.CanPlay());
    ASSERT_EQ(city.game()->MaxJumpCount, 3);
    city.Press("space");
    // One press takes a single jump from the full three. The HUD text and the game's own counter
    // are checked separately, since either could lag behind the other.
    EXPECT_EQ(city.TextOf("HUD/JumpsCounter/Text"), "2/3");
    EXPECT_EQ(city.game()->JumpsLeft, 2);
}

TEST(PresentationScenario, BackingIntoABuildingNeverPutsTheCameraInsideIt) {
    CityScenario city;
    CameraController* cam = CameraController::Instance();
    ASSERT_NE(cam, nullptr);
    auto* physics = city->GetSystem<PhysicsSystem>();
    const std::vector<GameObject*> near = content::BuildingsNearest(city.world(), city.playerPosition());
    ASSERT_FALSE(near.empty());
    // Behind the camera, as it orbits now: holding S walks the player that way.
    const float yaw = cam->currentYaw * math::kDeg2Rad;
    // A unit vector on the ground plane: yaw 0 gives (0, 0, 1) and 90 degrees gives (1, 0, 0).
    // Being unit length, it lets ray distances be used directly as offsets.
    const Vec3 back(std::sin(yaw), 0, std::cos(yaw));
    const Vec3 centre = near[0]->transform().position();
    Vec3 from = centre - back * 60.0f;
    from.y = 1.5f;
    RaycastHit face;
    ASSERT_TRUE(physics->Raycast(from, back, face, 100, cam->obstacleLayers, QueryTriggerInteraction::Ignore));
    // The player starts 8 units short of the face, with the wall behind. A hit at distance 50, for
    // example, puts them 42 units along the ray from its start.
    city.Teleport(Vec3(from.x, 0.5f, from.z) + back * (face.distance - 8));
    city.Advance(1.0);

    std::vector<Collider*> inside;
    const Transform& camera = cam->transform();
    const Transform& pivot = *cam->target.Get();
    auto* capsule = city.player()->GetComponent<CharacterController>();
    ASSERT_NE(capsule, nullptr);
    city.KeyDown("s");
    // S stays down for the whole loop and every frame is tested, so a camera that clips into the
    // wall for a single frame still fails.
    for (int frame = 0; frame < 240; ++frame) {
        city.Step();
        const Vec3 p = camera.position();
        ASSERT_EQ(physics->OverlapSphere(p, 0.1f, inside, cam->obstacleLayers, QueryTriggerInteraction::Ignore), 0)
            << "camera inside " << inside[0]->gameObject().name << " at frame " << frame;
        // Nor in the player: outside the capsule, with room for the near plane.
        const Bounds body = capsule->bounds();
        // The capsule is treated as an upright cylinder grown by 0.1 on all sides: with a radius
        // of 0.5, a camera closer than 0.6 to the axis and within the padded height counts as
        // inside.
        const Vec2 axis(body.center.x - p.x, body.center.z - p.z);
        const bool inPlayer = glm::length(axis) < capsule->radius + 0.1f && p.y > body.min().y - 0.1f &&
                              p.y < body.max().y + 0.1f;
        ASSERT_FALSE(inPlayer) << "camera inside the player at frame " << frame;
    }
    city.KeyUp("s");
    // The player did reach the wall.
    RaycastHit ahead;
    // Without this check the loop could pass with the player stuck far from the building, where
    // the camera is never squeezed.
    EXPECT_TRUE(physics->Raycast(pivot.position(), back, ahead, 1.0f, cam->obstacleLayers,
                                 QueryTriggerInteraction::Ignore));
}

}  // namespace
}  // namespace sky::test
