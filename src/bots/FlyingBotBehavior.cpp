/*
 * Runs the flying bot as a state machine that chooses targets, speed and weapon use, while
 * FlyingBotController does the moving. Update steps the current state, then checks the player's
 * horizontal distance for a change of state; the DetectPlayer routine makes the same changes at
 * intervals. Patrol points come from the flight volume's box or, with none assigned, from a circle
 * around the start position. A chase alternates between flying above the player and waiting at a
 * landing point, timed by stateTimer. A watchdog, armed shortly after the start, picks a new
 * target when a patrol stands still.
 */
#include "bots/FlyingBotBehavior.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bots/BotHealth.h"
#include "bots/BotProgressBarController.h"
#include "bots/FlyingBotController.h"
#include "hazards/BombMachineController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RaycastHit.h"

namespace sky {
namespace {
// The probe covers 20 units to either side of the point: for a point at height 5 it runs from 25
// down to -15.
constexpr float kGroundProbeAbove = 20;   // units above the point
constexpr float kGroundProbeLength = 40;  // units
constexpr float kLandingSpread = 0.4f;    // of the volume's size
constexpr float kAirborneMargin = 2;      // units above the ground that count as still flying
constexpr double kWatchdogDelay = 2;      // s after the start
constexpr float kMovedEnough = 0.1f;      // units

// Leaves height out, so a bot hovering 10 units straight above the player is at distance 0 and
// keeps its chase.
float Horizontal(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

const char* FlyingBotStateName(FlyingBotBehavior::BotState s) {
    switch (s) {
        case FlyingBotBehavior::BotState::Idle: return "Idle";
        case FlyingBotBehavior::BotState::Patrolling: return "Patrolling";
        case FlyingBotBehavior::BotState::Chasing: return "Chasing";
        case FlyingBotBehavior::BotState::Hovering: return "Hovering";
    }
    return "Idle";
}

const char* FlyingBotChaseStateName(FlyingBotBehavior::ChaseState s) {
    return s == FlyingBotBehavior::ChaseState::Flying ? "Flying" : "Waiting";
}

void FlyingBotBehavior::Start() {
    botController = GetComponent<FlyingBotController>();
    if (!botController) {
        Log::Error("FlyingBotBehavior: Не найден компонент FlyingBotController");
        // The later steps call the controller directly, so without one Start ends here, before any
        // routine begins.
        SetEnabled(false);
        return;
    }
    if (!weaponController) weaponController = GetComponentInChildren<BombMachineController>();
    if (!weaponController) Log::Warning("[FlyingBot] " + gameObject().name + ": Не найден компонент BombMachineController!");
    startPosition = transform().position();
    if (GameObject* player = world().FindWithTag(playerTag)) playerTransform = &player->transform();
    else Log::Warning("[FlyingBot] " + gameObject().name + ": Игрок с тегом '" + playerTag + "' не найден!");
    StartRoutine(DetectPlayer());
    botController->StartFlying();
    currentState = BotState::Idle;
    currentPatrolHeight = DrawPatrolHeight();
    if (!flyingVolumeCollider)
        Log::Warning("[FlyingBot] " + gameObject().name + ": Зона полёта не назначена, патруль по радиусу");
    lastRecordedPosition = transform().position();
    lastPositionChangeTime = world().time.time;
    StartRoutine(ArmWatchdog());
}

void FlyingBotBehavior::OnDestroy() { ClearHealthBar(); }

float FlyingBotBehavior::DrawPatrolHeight() { return world().random.Range(minFlyHeight, maxFlyHeight); }

Routine FlyingBotBehavior::ArmWatchdog() {
    co_await WaitSeconds(kWatchdogDelay);
    isCheckingInactivity = true;
}

bool FlyingBotBehavior::PlayerWithin(float radius) const {
    const Transform* player = playerTransform.Get();
    return player && Horizontal(player->position(), transform().position()) <= radius;
}

void FlyingBotBehavior::ClearHealthBar() {
    BotProgressBarController* bar = BotProgressBarController::Instance();
    if (!bar) return;
    // Only this bot's bar: another bot may be on it.
    if (bar->botHealth.Get() == GetComponent<BotHealth>()) bar->ClearActiveBot();
}

void FlyingBotBehavior::Update() {
    FlyingBotController* controller = botController.Get();
    if (!controller) return;
    // A dead bot makes no more decisions. The bar is released here because StopChasingPlayer will
    // not run for it.
    if (!controller->IsAlive()) {
        if (BotProgressBarController* bar = BotProgressBarController::Instance(); bar && bar->IsProgressUIActive())
            ClearHealthBar();
        return;
    }
    switch (currentState) {
        case BotState::Chasing: ChaseStep(world().time.dt()); break;
        case BotState::Patrolling: PatrolStep(); break;
        case BotState::Idle: controller->StopMovement(); break;
        case BotState::Hovering: break;
    }
    // Reaching a chase from Idle takes two detections: the first starts a patrol, and a later one,
    // as early as the next frame, starts the chase if the player is still in range.
    if (playerTransform && (currentState == BotState::Idle || currentState == BotState::Patrolling) &&
        PlayerWithin(detectionRadius)) {
        if (currentState == BotState::Patrolling) StartChasingPlayer();
        else BeginPatrol();
    }
    // Giving up needs a larger distance than starting: with a radius of 20 a chase begins within
    // 20 units and ends beyond 30, so a player at 25 changes nothing.
    if (currentState == BotState::Chasing && playerTransform && !PlayerWithin(kGiveUpFactor * detectionRadius)) {
        StopChasingPlayer();
        // Must follow StopChasingPlayer, which halts the controller; the new patrol target sets it
        // moving again.
        BeginPatrol();
    }
    if (isCheckingInactivity && currentState == BotState::Patrolling) Watchdog();
}

Routine FlyingBotBehavior::DetectPlayer() {
    while (true) {
        // Waiting comes first in the loop so that the continue below can never spin without giving
        // up control.
        co_await WaitSeconds(updateTargetInterval);
        FlyingBotController* controller = botController.Get();
        if (!controller || !controller->IsAlive() || !PlayerWithin(detectionRadius)) continue;
        if (currentState == BotState::Idle) {
            BeginPatrol();
        } else if (currentState == BotState::Patrolling) {
            // The same start as the frame step's: a chase begun here would otherwise
            // keep the health bar hidden and the bombs off for its first phase.
            StartChasingPlayer();
        }
    }
}

void FlyingBotBehavior::BeginPatrol() {
    currentState = BotState::Patrolling;
    patrollingAttempts = 0;
    PickPatrolTarget();
}

void FlyingBotBehavior::SetTarget(const Vec3& point) {
    if (FlyingBotController* c = botController.Get()) c->SetTarget(point);
}

void FlyingBotBehavior::StartWeapon(bool on) {
    BombMachineController* weapon = weaponController.Get();
    if (!weapon) return;
    if (on) weapon->StartFiring();
    else weapon->StopFiring();
}

void FlyingBotBehavior::StartChasingPlayer() {
    currentState = BotState::Chasing;
    currentChaseState = ChaseState::Flying;
    stateTimer = 0;
    FlyAbovePlayer();
    if (BotProgressBarController* bar = BotProgressBarController::Instance()) {
        bar->SetActiveBot(GetComponent<BotHealth>());
        if (!bar->IsProgressUIActive()) {
            Log::Info("Принудительно активируем UI прогресс-бара при преследовании");
            bar->ForceActivateProgressUI();
        }
    }
}

void FlyingBotBehavior::FollowPlayer() {
    if (const Transform* player = playerTransform.Get())
        SetTarget(player->position() + Vec3(0, maxHeightAbovePlayer, 0));
}

void FlyingBotBehavior::FlyAbovePlayer() {
    StartWeapon(true);
    if (FlyingBotController* c = botController.Get()) c->StartFlying();
    FollowPlayer();
}

void FlyingBotBehavior::StopChasingPlayer() {
    StartWeapon(false);
    if (FlyingBotController* c = botController.Get()) {
        c->flyingForwardSpeed = patrolSpeed;
        c->StopMovement();
    }
    ClearHealthBar();
}

// With the default times a cycle lasts 8 s: 3 flying, 5 waiting. The wait includes the descent,
// because the timer restarts when the landing target is set, not on touchdown.
void FlyingBotBehavior::ChaseStep(float dt) {
    stateTimer += dt;
    FlyingBotController* c = botController.Get();
    if (currentChaseState == ChaseState::Flying) {
        if (stateTimer < flyingTime) {
            // The target is renewed each frame so that the bot follows a moving player; in the
            // waiting phase the landing point stays fixed.
            FollowPlayer();
        } else {
            currentChaseState = ChaseState::Waiting;
            stateTimer = 0;
            Land();
        }
        return;
    }
    if (stateTimer >= groundWaitTime) {
        currentChaseState = ChaseState::Flying;
        stateTimer = 0;
        FlyAbovePlayer();
        if (c) c->flyingForwardSpeed = chaseSpeed;
        FollowPlayer();
        return;
    }
    float ground = 0;
    // With no ground below, height 0 stands in, so the airborne test compares the bot's own world
    // height with the margin.
    if (!GroundHeight(transform().position(), ground)) ground = 0;
    if (c && transform().position().y - ground > kAirborneMargin) c->flyingForwardSpeed = patrolSpeed;
}

// Takes an offset from the box's centre in the box's local space and returns a world point, so a
// turned box works too. The collider is not tested here: callers must check it first.
Vec3 FlyingBotBehavior::VolumePoint(const Vec3& local) const {
    const BoxCollider* box = flyingVolumeCollider.Get();
    return box->transform().TransformPoint(box->center + local);
}

// Reports the first hit, in the order RaycastAll returns them, that does not belong to this bot.
// On failure height is left untouched and the caller supplies a fallback. The hit list is a member
// reused between calls, hence mutable in a const method.
bool FlyingBotBehavior::GroundHeight(const Vec3& point, float& height) const {
    auto* physics = world().GetSystem<PhysicsSystem>();
    if (!physics) return false;
    std::vector<RaycastHit>& hits = groundHits_;
    const int n = physics->RaycastAll(point + Vec3(0, kGroundProbeAbove, 0), Vec3(0, -1, 0), hits, kGroundProbeLength,
                                      physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore);
    // The bot's own capsule is no ground.
    for (int i = 0; i < n; ++i) {
        const GameObject* g = hits[static_cast<size_t>(i)].gameObject();
        bool own = false;
        // Walks up the parents so that a collider on one of the bot's children also counts as its
        // own.
        for (const GameObject* p = g; p; p = p->parent()) own |= p == &gameObject();
        if (own) continue;
        height = hits[static_cast<size_t>(i)].point.y;
        return true;
    }
    return false;
}

// Picks a random spot, then replaces its height with that of the ground found there. In a box 30
// wide and 10 high the spot lies within 12 units of the centre along x and 1 unit above the box's
// floor.
void FlyingBotBehavior::Land() {
    StartWeapon(false);
    Random& r = world().random;
    Vec3 point;
    if (const BoxCollider* box = flyingVolumeCollider.Get()) {
        const Vec3 s = box->size;
        point = VolumePoint(Vec3(r.Range(-kLandingSpread, kLandingSpread) * s.x, -kLandingSpread * s.y,
                                 r.Range(-kLandingSpread, kLandingSpread) * s.z));
    } else {
        float y = 0;
        const float x = r.InsideUnitCircleX(y);
        point = startPosition + Vec3(x, 0, y) * patrolRadius * 0.7f;
        // Centres the probe on world height 0, so ground between -20 and 20 can be found.
        point.y = 0;
    }
    float height = 0;
    // Without ground the bot descends to the player's height or, with no player, only to
    // minFlyHeight.
    if (!GroundHeight(point, height)) height = playerTransform ? playerTransform->position().y : minFlyHeight;
    SetTarget(Vec3(point.x, height, point.z));
    if (FlyingBotController* c = botController.Get()) c->flyingForwardSpeed = patrolSpeed;
}

void FlyingBotBehavior::PatrolStep() {
    StartWeapon(false);
    const Vec3& target = currentTargetPosition;
    if (!IsInFlightArea(target) || glm::length(transform().position() - target) < kArrivalDistance) {
        // Clears the count so that the next target gets its full number of tries.
        patrollingAttempts = 0;
        PickPatrolTarget();
    }
}

// Draws candidates until one lies in the flight area. From a count of 0 and a limit of 5, the
// count is 1 for the first candidate and reaches 6 after the fifth rejection, which sends the bot
// above its start position instead.
void FlyingBotBehavior::PickPatrolTarget() {
    ++patrollingAttempts;
    Vec3 target(startPosition.x, currentPatrolHeight, startPosition.z);
    if (patrollingAttempts <= maxPatrollingAttempts) {
        while (true) {
            const Vec3 p = RandomPoint();
            // Only x and z come from the random point; the height is shared by successive targets
            // until a candidate is rejected.
            const Vec3 candidate(p.x, currentPatrolHeight, p.z);
            if (IsInFlightArea(candidate)) {
                target = candidate;
                break;
            }
            // The height itself may be the cause: a box spanning 8 to 12 rejects every point at
            // 15, so another is drawn before the next try.
            currentPatrolHeight = DrawPatrolHeight();
            if (++patrollingAttempts > maxPatrollingAttempts) {
                target = Vec3(startPosition.x, currentPatrolHeight, startPosition.z);
                break;
            }
        }
    }
    SetTarget(target);
    currentTargetPosition = target;
}

// Looks for a point with an unobstructed straight line from the bot, giving up after
// kRandomPointTries draws. The last resort is returned without that test.
Vec3 FlyingBotBehavior::RandomPoint() {
    Random& r = world().random;
    auto* physics = world().GetSystem<PhysicsSystem>();
    const uint32_t mask = Layers::Mask(Layers::kDefault);
    const Vec3 from = transform().position();
    auto clear = [&](const Vec3& to) {
        RaycastHit hit;
        const Vec3 d = to - from;
        const float length = glm::length(d);
        // Testing the length before the ray avoids dividing by zero; a point at the bot's own
        // position counts as clear.
        return !physics || length <= 0 || !physics->Raycast(from, d / length, hit, length, mask);
    };
    if (const BoxCollider* box = flyingVolumeCollider.Get()) {
        const Vec3 s = box->size;
        for (int i = 0; i < kRandomPointTries; ++i) {
            const Vec3 p = VolumePoint(Vec3(r.Range(-0.5f, 0.5f) * s.x, r.Range(-0.5f, 0.5f) * s.y,
                                            r.Range(-0.5f, 0.5f) * s.z));
            if (clear(p)) return p;
        }
        // The fallback stays further inside: in a box 30 wide it is at most 12 units from the
        // centre, where the tries above allow 15.
        return VolumePoint(Vec3(r.Range(-0.4f, 0.4f) * s.x, r.Range(-0.4f, 0.4f) * s.y, r.Range(-0.4f, 0.4f) * s.z));
    }
    for (int i = 0; i < kRandomPointTries; ++i) {
        float y = 0;
        const float x = r.InsideUnitCircleX(y);
        const Vec3 p = startPosition + Vec3(x, 0, y) * patrolRadius;
        const Vec3 candidate(p.x, r.Range(minFlyHeight, maxFlyHeight), p.z);
        if (clear(candidate)) return candidate;
    }
    return Vec3(startPosition.x, r.Range(minFlyHeight, maxFlyHeight), startPosition.z);
}

bool FlyingBotBehavior::IsInFlightArea(const Vec3& point) const {
    if (const BoxCollider* box = flyingVolumeCollider.Get()) {
        // Comparing in the box's local space keeps the test right for a turned box. Points exactly
        // on a face count as inside.
        const Vec3 local = box->transform().InverseTransformPoint(point) - box->center;
        const Vec3 half = box->size * 0.5f;
        return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
    }
    return Horizontal(point, startPosition) <= patrolRadius && point.y >= minFlyHeight && point.y <= maxFlyHeight;
}

void FlyingBotBehavior::Watchdog() {
    const Vec3 p = transform().position();
    const double now = world().time.time;
    // Measures from the last recorded position, not the last frame, so slow movement adds up: at
    // 0.03 units a frame the fourth frame passes 0.1 and resets the clock.
    if (glm::length(p - lastRecordedPosition) >= kMovedEnough) {
        lastRecordedPosition = p;
        lastPositionChangeTime = now;
        return;
    }
    if (now - lastPositionChangeTime <= inactivityThreshold) return;
    if (FlyingBotController* c = botController.Get()) {
        c->StartFlying();
        c->flyingForwardSpeed = patrolSpeed;
    }
    currentPatrolHeight = DrawPatrolHeight();
    patrollingAttempts = 0;
    PickPatrolTarget();
    // Restarting the clock gives the new target a full inactivityThreshold before the next
    // intervention.
    lastPositionChangeTime = now;
}

void FlyingBotBehavior::Inspect(PropertyVisitor& v) {
    v("currentState", FlyingBotStateName(currentState));
    v("currentChaseState", FlyingBotChaseStateName(currentChaseState));
    v("stateTimer", stateTimer);
    v("currentPatrolHeight", currentPatrolHeight);
}

}  // namespace sky
