/*
 * Moves the player in whole steps: Move tests for ground, turns the input into a camera-relative
 * direction, adds gravity to velocity.y and hands the sideways and vertical motion to the
 * CharacterController in one call. Jump and PerformWinJump launch by setting velocity.y, and the
 * following Move steps carry the flight. isGrounded, jumpCount and velocity.y are shared between
 * them, and the order in which Move reads and resets them decides when a jump series ends. Update
 * runs one step per frame; a further call in the same frame advances the player by the full frame
 * time again.
 */
#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/GameManager.h"
#include "hud/UIManager.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerAudio.h"
#include "player/PlayerInputManager.h"

namespace sky {
namespace {
constexpr float kFirstJumpHeight = 3;
// Keeps the capsule pressed to the ground while standing.
constexpr float kGroundedVelocity = -2;
// Compared strictly against velocity.y: a touchdown at exactly -2 or slower stays silent.
constexpr float kLandingSoundSpeed = -2;
// Vectors shorter than this count as zero, which keeps the normalizing divisions away from a zero
// length.
constexpr float kDirectionEpsilon = 1e-5f;
constexpr float kMovingThreshold = 0.1f;

// The vertical part goes before the normalizing, so a tilted camera still yields a full-length
// horizontal axis. A vector pointing straight up or down has nothing left and gives zero.
Vec3 FlatNormalized(Vec3 v) {
    v.y = 0;
    float len = glm::length(v);
    return len > kDirectionEpsilon ? v / len : Vec3(0);
}
}  // namespace

void PlayerController::Awake() {
    if (!RegisterInstance()) return;
}

float PlayerController::CurrentYPosition() const { return transform().position().y; }

void PlayerController::Start() {
    characterController = GetComponent<CharacterController>();
    if (!characterController) Log::Error("PlayerController: CharacterController component is missing.");
    UpdateActiveAnimator();
    playerAudio = GetComponent<PlayerAudio>();
    if (!playerAudio) Log::Error("PlayerController: PlayerAudio component is missing.");
    // The decorations stay hidden until a power jump shows them.
    ToggleJumperElements(false);
    if (!groundCheckPoint1 || !groundCheckPoint2) Log::Error("PlayerController: Оба groundCheckPoint должны быть назначены!");
}

void PlayerController::Update() {
    PlayerInputManager* input = PlayerInputManager::Instance();
    if (!input) {
        // A step with zero input still runs the ground test and gravity, so the player falls and
        // lands without an input manager.
        Move(Vec2(0), false);
        return;
    }
    // Both are read in this order on purpose: the movement query may stop the player.
    Vec2 m = input->GetMovementInput();
    Move(m, input->IsRunning());
}

// Keeps the camera found last and searches by tag again once that one is gone, inactive or no
// longer tagged. The warning is given once, since this runs in each movement step.
GameObject* PlayerController::MainCamera() {
    GameObject* cam = mainCamera_.Get();
    if (cam && cam->activeInHierarchy() && cam->CompareTag("MainCamera")) return cam;
    cam = world().FindWithTag("MainCamera");
    mainCamera_ = Ref<GameObject>(cam);
    if (!cam && !warnedNoCamera_) {
        warnedNoCamera_ = true;
        Log::Warning("PlayerController: Камера MainCamera не найдена, движение по осям мира.");
    }
    return cam;
}

// The result has length 1 or 0, so input (1, 1) is no faster than (1, 0), and the strength of an
// analog stick is lost here; Move takes that from the raw input. Without a camera the world's z
// and x axes serve as forward and right.
Vec3 PlayerController::CameraRelativeDirection(Vec2 m) {
    Vec3 forward(0, 0, 1), right(1, 0, 0);
    if (GameObject* cam = MainCamera()) {
        forward = FlatNormalized(cam->transform().forward());
        right = FlatNormalized(cam->transform().right());
    }
    Vec3 d = forward * m.y + right * m.x;
    float len = glm::length(d);
    return len > kDirectionEpsilon ? d / len : Vec3(0);
}

Vec3 PlayerController::GetMoveDirection() { return CameraRelativeDirection(lastMoveInput_); }

// Both ground points must be set before the call; Move checks them. Without a physics system the
// player counts as airborne.
bool PlayerController::GroundBelow() {
    PhysicsSystem* physics = world().GetSystem<PhysicsSystem>();
    if (!physics) return false;
    const int hits = physics->OverlapCapsule(groundCheckPoint1->position(), groundCheckPoint2->position(),
                                             groundCheckRadius, groundHits_, groundMask,
                                             QueryTriggerInteraction::Ignore);
    groundHits_.clear();  // only the count matters; no pointer is kept past this call
    return hits > 0;
}

void PlayerController::MoveController(const Vec3& motion) {
    CharacterController* cc = characterController.Get();
    // A controller switched off for a teleport moves nothing meanwhile.
    if (cc && cc->isActiveAndEnabled()) cc->Move(motion);
}

void PlayerController::Move(Vec2 moveInput, bool isRunning) {
    // Without a controller or ground points there is nothing to step (reported in Start).
    if (!characterController || !groundCheckPoint1 || !groundCheckPoint2) return;
    // Kept for GetMoveDirection, which applies the camera's view at the time it is asked.
    lastMoveInput_ = moveInput;
    const float dt = world().time.dt();
    PlayerAnimator* anim = playerAnimator.Get();

    // The old state has to be saved before the new test, because a landing is the change from
    // false to true. The sound check must also come before velocity.y is reset below, or the
    // impact speed would be lost.
    const bool wasGrounded = isGrounded;
    isGrounded = GroundBelow();
    if (!wasGrounded && isGrounded && velocity.y < kLandingSoundSpeed)
        if (PlayerAudio* audio = playerAudio.Get()) audio->PlayLandingSound();

    // Right after a jump the velocity is positive, so feet still on the ground keep the count.
    if (isGrounded && velocity.y < 0) {
        // Without this reset gravity would pile up while standing, and stepping off a ledge would
        // start as a fast fall.
        velocity.y = kGroundedVelocity;
        jumpCount = 0;
        if (anim) {
            anim->SetGrounded(true);
            anim->SetInAir(false);
            anim->SetPowerJumping(false);
        }
    } else if (anim) {
        anim->SetGrounded(false);
        anim->SetInAir(true);
    }

    // One controller move per step: the sideways part (if any) and the fall together.
    Vec3 motion(0);
    const Vec3 d = CameraRelativeDirection(moveInput);
    // With a direction of length 1 or 0, this simply asks whether there is one.
    if (glm::length(d) > kMovingThreshold) {
        bool mobile = false;
        if (PlayerInputManager* input = PlayerInputManager::Instance())
            mobile = input->IsMobilePlatform();
        else if (Device* device = world().GetSystem<Device>())
            mobile = device->isMobile();
        // On mobile the stick's deflection picks the speed: half way gives 2 + 0.5 * (5 - 2) = 3.5
        // with the default speeds, and lengths above 1 count as 1. Elsewhere it is one of the two
        // ends, by isRunning.
        const float speed = mobile
                                ? minMoveSpeed + std::min(1.0f, glm::length(moveInput)) * (maxMoveSpeed - minMoveSpeed)
                                : (isRunning ? maxMoveSpeed : minMoveSpeed);
        // The share of the remaining angle turned in this step: 10 * 1/60 is about 0.17. The clamp
        // matters for frames longer than 0.1 s, where slerp would otherwise overshoot the target.
        const float turn = std::clamp(rotationSpeed * dt, 0.0f, 1.0f);
        transform().SetRotation(glm::slerp(transform().rotation(), math::LookRotation(d), turn));
        motion = d * speed * dt;
        if (anim) {
            anim->SetRunning(true);
            anim->SetIdle(false);
            anim->SetMovementSpeed(speed);
        }
        if (isGrounded)
            Footstep(speed);
        else if (anim)
            anim->SetInAirMove(true);
    } else {
        if (anim) {
            anim->SetMovementSpeed(0);
            anim->SetRunning(false);
            anim->SetIdle(true);
            if (!isGrounded) anim->SetInAirMove(false);
        }
    }

    // Gravity is added after the ground reset, so a standing player ends the step slightly below
    // -2 and still passes the negative-velocity test next time.
    velocity.y += gravity * dt;
    motion.y = velocity.y * dt;
    MoveController(motion);
}

void PlayerController::Footstep(float speed) {
    const float t = maxMoveSpeed > 0 ? std::clamp(speed / maxMoveSpeed, 0.0f, 1.0f) : 0.0f;
    const double interval = baseFootstepInterval + (minFootstepInterval - baseFootstepInterval) * t;
    const double now = world().time.time;
    // The epsilon lets a step through when rounding leaves the elapsed time a hair short of the
    // interval.
    if (now - lastFootstepTime >= interval - kTimeEpsilon) {
        if (PlayerAudio* audio = playerAudio.Get()) audio->PlayFootstep();
        lastFootstepTime = now;
    }
}

void PlayerController::Jump() {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        Log::Error("PlayerController: GameManager.Instance is null.");
        return;
    }
    // Two separate limits: the count ends the series until a landing or ResetState, while canJump
    // just spaces the jumps by jumpCooldown.
    if (jumpCount >= gm->MaxJumpCount || !canJump) return;

    PlayerAnimator* anim = playerAnimator.Get();
    float height = kFirstJumpHeight;
    // A jump off the ground opens a full series. The game state refills its count on a
    // landing, which a player who starts on the ground never makes.
    const int jumpsBefore = jumpCount == 0 && isGrounded ? gm->MaxJumpCount : gm->JumpsLeft;
    if (jumpCount == 0) {
        if (anim) anim->SetPowerJumping(false);
    } else {
        // Later jumps in the series take their height from the game state, in hundredths: 450
        // means 4.5.
        height = gm->MaxJumpHeight / 100.0f;
        if (anim) anim->SetPowerJumping(true);
        // The flag is raised for the state machine and lowered in the next frame, so it acts as a
        // short pulse.
        StartRoutine(ClearPowerJumpNextFrame());
        ToggleJumperElements(true);
        // Each power jump starts its own; the first to finish hides the decorations.
        StartRoutine(HideJumperElementsLater());
    }

    // For the first jump, height 3 at gravity -9.81 gives sqrt(3 * 19.62), about 7.67 upwards.
    jumpCount += 1;
    // The launch speed that reaches the height under constant gravity (a bad sign gives no jump, not NaN).
    velocity.y = std::sqrt(std::max(0.0f, height * (-2.0f * gravity)));
    canJump = false;
    if (PlayerAudio* audio = playerAudio.Get()) audio->PlayJumpSound();
    if (anim) anim->SetInAir(true);

    // With MaxJumpCount 3, a jump off the ground leaves 2, whatever JumpsLeft held before; the
    // next one reads that 2 and leaves 1. The game state is updated before the display.
    const int jumpsLeft = std::max(0, jumpsBefore - 1);
    gm->UpdateJumpsLeft(jumpsLeft);
    if (UIManager* ui = UIManager::Instance()) ui->UpdateJumpsLeftDuringJump(jumpsLeft, gm->MaxJumpCount);

    // The delayed call looks the player up through a Ref when it fires, since the component may be
    // gone by then.
    Ref<PlayerController> self(this);
    Invoke(
        [self] {
            if (PlayerController* p = self.Get()) p->EnableJump();
        },
        jumpCooldown);
}

Routine PlayerController::ClearPowerJumpNextFrame() {
    co_await NextFrame();
    if (PlayerAnimator* anim = playerAnimator.Get()) anim->SetPowerJumping(false);
}

Routine PlayerController::HideJumperElementsLater() {
    co_await WaitSeconds(1.0);
    ToggleJumperElements(false);
}

// Reopens the jump series, but JumpsLeft is merely displayed, so the game state must be refilled
// first if the display is to show a full series. A cooldown still running does no harm: it sets
// canJump to true again.
void PlayerController::ResetState() {
    jumpCount = 0;
    canJump = true;
    if (PlayerAnimator* anim = playerAnimator.Get()) anim->SetPowerJumping(false);
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    if (gm && ui) ui->UpdateJumpsLeftDuringJump(gm->JumpsLeft, gm->MaxJumpCount);
}

// Leaves velocity.y alone, so a player stopped in mid-air keeps falling or rising.
void PlayerController::ForceImmediateStop() {
    velocity.x = 0;
    velocity.z = 0;
    MoveController(Vec3(0));
    if (PlayerAnimator* anim = playerAnimator.Get()) {
        anim->SetRunning(false);
        anim->SetIdle(true);
        anim->SetMovementSpeed(0);
    }
}

void PlayerController::PerformWinJump(float jumpHeight, float forwardForce) {
    (void)forwardForce;
    // With the controls off, GetMovementInput answers zero, and the player's own Update keeps
    // applying gravity to the flight.
    if (PlayerInputManager* input = PlayerInputManager::Instance()) input->DisablePlayerControls();
    // The default height 5 needs sqrt(98.1), about 9.9 upwards at gravity -9.81.
    velocity.y = std::sqrt(std::max(0.0f, -2.0f * gravity * jumpHeight));
    // Lifts the feet off so the next ground test fails and the flight begins.
    MoveController(Vec3(0, 0.1f, 0));
    isGrounded = false;
    if (PlayerAnimator* anim = playerAnimator.Get()) {
        anim->SetGrounded(false);
        anim->SetInAir(true);
    }
    if (PlayerAudio* audio = playerAudio.Get()) audio->PlayWinJumpSound();
}

void PlayerController::ToggleJumperElements(bool enable) {
    // Collected first: switching an object runs its hooks, which must not meet a walk in progress.
    std::vector<Ref<GameObject>> jumpers;
    gameObject().ForEachDescendant(
        [&jumpers](GameObject& g) {
            if (g.CompareTag("Jumper")) jumpers.emplace_back(&g);
        },
        true);
    for (auto& j : jumpers)
        if (GameObject* g = j.Get()) g->SetActive(enable);
}

// Call this again after a model change, because playerAnimator keeps pointing at the one found
// here. When none is found, movement and jumps go on without animation.
void PlayerController::UpdateActiveAnimator() {
    PlayerAnimator* anim = gameObject().GetComponentInChildren<PlayerAnimator>(false);
    playerAnimator = Ref<PlayerAnimator>(anim);
    if (!anim) {
        Log::Warning("PlayerController: PlayerAnimator не найден в активных моделях персонажа.");
        return;
    }
    Log::Info("PlayerController: Найден активный аниматор на " + anim->gameObject().name);
}

void PlayerController::Inspect(PropertyVisitor& v) {
    v("IsGrounded", isGrounded);
    v("JumpCount", jumpCount);
    v("canJump", canJump);
    v("VelocityY", velocity.y);
    v("minMoveSpeed", minMoveSpeed);
    v("maxMoveSpeed", maxMoveSpeed);
    v("gravity", gravity);
}

}  // namespace sky
