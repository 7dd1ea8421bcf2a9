#pragma once
#include <cstdint>

#include "platform/core/Math.h"

namespace sky {
class GameObject;
class World;
}  // namespace sky

namespace sky::content {

// The layer the player's capsule stands on; named "Player" by BuildPlayer. Ground
// tests and the camera's view ray leave it out.
constexpr int kPlayerLayer = 8;
// What the player's ground test counts as ground: every layer but the player's own
// and "Ignore Raycast".
uint32_t PlayerGroundMask();

// The player of the default city, feet at `position`:
//   "Player" (tag "Player", layer kPlayerLayer): CharacterController (1.8 m tall,
//     radius 0.3), an AudioSource with PlayerAudio (jump, landing, win jump and four
//     footsteps), PlayerController with its ground test points
//     "GroundCheck1"/"GroundCheck2" at the feet;
//   "Player/Characters": PlayerAnimator over the character models;
//   "Player/Characters/Blocky" and ".../Nova": the two character models (see
//     BuildCharacterModels), Blocky shown;
//   "Player/Outfit": the outfit root (OutfitBuilder.h), nothing worn;
//   "Player/JumpTrail" (tag "Jumper"): sparks shown during power jumps;
//   "Player/Wind": PlayerSFX with three wind effects for the special mode.
// Also a root "PlayerInput" with the PlayerInputManager; BuildMobileControls gives
// it its on-screen controls. Returns the "Player" object.
GameObject* BuildPlayer(World& world, const Vec3& position);

// The blocky character under parent: "Blocky" (feet at its origin, facing +Z) with an
// Animator carrying the game's animation parameters and states and the BlockyPoser that
// poses from it the joints "Body", "Head" (with "EyeL"/"EyeR"), "ArmL", "ArmR", "LegL", "LegR".
GameObject* BuildBlockyModel(World& world, GameObject* parent);

// The two character models under parent, each an Animator with the game's animation
// parameters and states (Idle, Locomotion, Jump, InAir, Land, Fall, PowerJump,
// WinJump, Hit, Attack) and a BlockyPoser that swings the boxes "Body", "Head",
// "ArmL", "ArmR", "LegL", "LegR" from it, on the same joints: model 1 "Blocky" (red
// shirt, shown) and model 2 "Nova" (purple shirt, teal trousers, darker skin, long
// dark hair; hidden).
struct CharacterModels {
    GameObject* model1 = nullptr;
    GameObject* model2 = nullptr;
};
CharacterModels BuildCharacterModels(World& world, GameObject* parent);

// The touch controls on a HUD canvas, wired to the world's PlayerInputManager:
// "Joystick" (bottom left, with "Handle"), "JumpButton" (bottom right), "DragArea"
// (the right half of the screen behind them, a TouchField) and "ZoomSlider" (right
// edge, hidden until a phone shows it). Build it in the same scene as BuildPlayer.
void BuildMobileControls(World& world, GameObject* canvas);

}  // namespace sky::content
