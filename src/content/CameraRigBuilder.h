#pragma once

namespace sky {
class World;
class GameObject;
}  // namespace sky

namespace sky::content {

// The pivot the camera orbits: a child of the player at this height above the feet,
// so the view frames the character rather than its shoes and the wall ray starts
// inside the player's capsule (which a ray from inside does not hit).
constexpr float kCameraPivotHeight = 1.5f;

// Puts the follow camera on cameraObject (reusing one already there) aimed at the
// player's "CameraTarget" pivot (made when missing), blocked by solid scenery.
void AttachCameraController(World& world, GameObject* cameraObject, GameObject* player);

}  // namespace sky::content
