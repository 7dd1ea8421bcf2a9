#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

namespace sky {

class BombMachineController;
class BoxCollider;
class FlyingBotController;
class Transform;

// The flying boss's decisions. It waits until the player first comes near, then drifts
// between random points of its flight volume; with the player within reach it chases in
// a cycle: it hovers above the player dropping bombs for flyingTime, lands somewhere in
// the arena and rests for groundWaitTime with the weapon off, then takes off again.
// While it chases, the on-screen health bar follows it.
class FlyingBotBehavior : public Component {
public:
    enum class BotState { Idle = 0, Patrolling = 1, Chasing = 2, Hovering = 3 };
    enum class ChaseState { Flying = 0, Waiting = 1 };

    float detectionRadius = 20;       // units, horizontal
    float updateTargetInterval = 0.5f;  // s
    std::string playerTag = "Player";
    float chaseSpeed = 10;            // units/s
    float patrolSpeed = 6;            // units/s
    float minFlyHeight = 5;           // world height
    float maxFlyHeight = 20;          // world height
    float patrolRadius = 30;          // units, without a flight volume
    Ref<BoxCollider> flyingVolumeCollider;
    float flyingTime = 3;             // s
    float groundWaitTime = 5;         // s
    float maxHeightAbovePlayer = 10;  // units
    Ref<BombMachineController> weaponController;  // else found on a child

    // ---- run-time state
    Ref<FlyingBotController> botController;
    Ref<Transform> playerTransform;
    Vec3 startPosition{0};
    Vec3 currentTargetPosition{0};
    BotState currentState = BotState::Idle;
    float currentPatrolHeight = 0;
    ChaseState currentChaseState = ChaseState::Flying;
    float stateTimer = 0;  // s in the current chase phase
    Vec3 lastRecordedPosition{0};
    double lastPositionChangeTime = 0;  // game s
    float inactivityThreshold = 4;      // s
    bool isCheckingInactivity = false;
    int patrollingAttempts = 0;
    int maxPatrollingAttempts = 5;

    static constexpr float kGiveUpFactor = 1.5f;   // of detectionRadius
    static constexpr float kArrivalDistance = 3;   // units to a patrol target
    static constexpr int kRandomPointTries = 30;

    bool IsInFlightArea(const Vec3& point) const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine DetectPlayer();
    Routine ArmWatchdog();
    bool PlayerWithin(float radius) const;
    void BeginPatrol();
    void StartChasingPlayer();
    void StopChasingPlayer();
    void FlyAbovePlayer();
    void FollowPlayer();
    void Land();
    void ChaseStep(float dt);
    void PatrolStep();
    void PickPatrolTarget();
    Vec3 RandomPoint();
    Vec3 VolumePoint(const Vec3& local) const;
    bool GroundHeight(const Vec3& above, float& height) const;
    void Watchdog();
    void SetTarget(const Vec3& point);
    void StartWeapon(bool on);
    void ClearHealthBar();
    float DrawPatrolHeight();

    mutable std::vector<RaycastHit> groundHits_;
};

const char* FlyingBotStateName(FlyingBotBehavior::BotState s);
const char* FlyingBotChaseStateName(FlyingBotBehavior::ChaseState s);

}  // namespace sky
