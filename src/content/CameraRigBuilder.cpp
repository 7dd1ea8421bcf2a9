#include "content/CameraRigBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "player/CameraController.h"

namespace sky::content {

void AttachCameraController(World& world, GameObject* cameraObject, GameObject* player) {
    if (!cameraObject || !player) {
        Log::Error("CameraRigBuilder: нет камеры или игрока, контроллер камеры не добавлен");
        return;
    }
    GameObject* pivot = player->FindChild("CameraTarget");
    if (!pivot) {
        pivot = world.CreateObject("CameraTarget", player);
        pivot->transform().SetLocalPosition(Vec3(0, kCameraPivotHeight, 0));
    }
    auto* camera = cameraObject->GetComponent<CameraController>();
    if (!camera) camera = cameraObject->AddComponent<CameraController>();
    camera->target = &pivot->transform();
    // Everything a ray hits by default, except the player's own layer when it has one:
    // the city's colliders sit on the default layer, and triggers are never walls.
    uint32_t mask = physics::kDefaultRaycastLayers;
    if (player->layer != Layers::kDefault) mask &= ~Layers::Mask(player->layer);
    camera->obstacleLayers = mask;
}

}  // namespace sky::content
