#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SingleInstance.h"

namespace sky {

class CharacterController;
class Collider;
class PlayerAnimator;
class PlayerAudio;

// Walks and runs the player relative to the camera, turns it towards its travel,
// applies gravity, tests for ground with its own capsule and performs the jump
// series whose count and heights come from the game state. Sits on the object
// tagged "Player", next to its CharacterController and PlayerAudio.
class PlayerController : public Component, public SingleInstance<PlayerController> {
public:
    float minMoveSpeed = 2;
    float maxMoveSpeed = 5;
    float rotationSpeed = 10;
    float gravity = -9.81f;
    Ref<Transform> groundCheckPoint1;
    Ref<Transform> groundCheckPoint2;
    float groundCheckRadius = 0.2f;
    uint32_t groundMask = 0;
    float baseFootstepInterval = 0.5f;
    float minFootstepInterval = 0.3f;
    // Game time; a double so footsteps keep their rhythm in long sessions.
    double lastFootstepTime = 0;
    Ref<PlayerAudio> playerAudio;
    Ref<CharacterController> characterController;
    // Only y is ever set: horizontal motion comes straight from the input.
    Vec3 velocity{0};
    bool isGrounded = false;
    int jumpCount = 0;
    bool canJump = true;
    float jumpCooldown = 0.1f;
    Ref<PlayerAnimator> playerAnimator;

    int JumpCount() const { return jumpCount; }
    bool IsGrounded() const { return isGrounded; }
    float CurrentYPosition() const;
    float VelocityY() const { return velocity.y; }

    // One whole movement step of the current frame time. moveInput: x right, y forwards.
    void Move(Vec2 moveInput, bool isRunning = false);
    void Jump();
    void EnableJump() { canJump = true; }
    void ResetState();
    void ForceImmediateStop();
    void ResetVerticalVelocity() { velocity.y = 0; }
    // forwardForce is the caller's business: it carries the player along its own path.
    void PerformWinJump(float jumpHeight = 5, float forwardForce = 7);
    void ToggleJumperElements(bool enable);
    void UpdateActiveAnimator();
    // Unit travel direction of the last movement input as the camera sees it now, or zero.
    Vec3 GetMoveDirection();

    void Awake() override;
    void Start() override;
    void Update() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Vec3 CameraRelativeDirection(Vec2 moveInput);
    GameObject* MainCamera();
    bool GroundBelow();
    void MoveController(const Vec3& motion);
    void Footstep(float speed);
    Routine ClearPowerJumpNextFrame();
    Routine HideJumperElementsLater();

    Ref<GameObject> mainCamera_;
    bool warnedNoCamera_ = false;
    Vec2 lastMoveInput_{0};
    std::vector<Collider*> groundHits_;  // scratch storage of the ground test, empty between calls
};

}  // namespace sky
