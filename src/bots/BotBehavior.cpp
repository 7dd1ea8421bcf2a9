#include "bots/BotBehavior.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "bots/BotAnimator.h"
#include "bots/BotController.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/render/Camera.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "save/GameDeathController.h"

namespace sky {
namespace {
constexpr float kArrivedDistance = 0.5f;  // m of path left that counts as arrived at a patrol point
constexpr float kLoseFactor = 1.5f;       // chased players are lost beyond this × detectionRadius
constexpr float kTwoPi = 6.2831853f;
}  // namespace

const char* BotStateName(BotState state) {
    switch (state) {
        case BotState::Patrolling: return "Patrolling";
        case BotState::Chasing: return "Chasing";
        case BotState::Capturing: return "Capturing";
    }
    return "Patrolling";
}

// ---------------------------------------------------------------- the shared flag

bool BotBehavior::IsLoadingCheckpoint() {
    // Its scene is gone (a scene load, or the world itself): nothing is loading any more.
    if (isLoadingCheckpoint && flagHasMarker_ && !flagMarker_) ClearLoadingFlag();
    return isLoadingCheckpoint;
}

void BotBehavior::SetLoadingFlag(World& world) {
    isLoadingCheckpoint = true;
    GameObject* marker = flagMarker_.Get();
    if (!marker) marker = world.CreateObject("BotCaptureFlag");
    flagMarker_ = marker;
    flagHasMarker_ = true;
}

void BotBehavior::ClearLoadingFlag() {
    isLoadingCheckpoint = false;
    flagHasMarker_ = false;
    // The marker object stays: it is reused by the next capture of the same scene.
}

void BotBehavior::ResetLoadingCheckpointFlag() {
    try {
        ClearLoadingFlag();
        const std::vector<Ref<BotBehavior>> bots = all_;  // a reset may not add or drop bots, but be safe
        for (const Ref<BotBehavior>& ref : bots)
            if (BotBehavior* bot = ref.Get(); bot && bot->gameObject().activeInHierarchy()) bot->ResetBotState();
    } catch (const std::exception& e) {
        Log::Error(std::string("[BotBehavior] Ошибка в ResetLoadingCheckpointFlag - ") + e.what() + "\n");
    }
}

// ---------------------------------------------------------------- set-up

void BotBehavior::Awake() { all_.push_back(Ref<BotBehavior>(this)); }

void BotBehavior::OnDestroy() {
    all_.erase(std::remove_if(all_.begin(), all_.end(),
                              [this](const Ref<BotBehavior>& r) { return !r || r.Get() == this; }),
               all_.end());
}

void BotBehavior::Start() {
    botController = GetComponent<BotController>();
    navAgent = GetComponent<NavMeshAgent>();
    if (!botController || !navAgent) {
        Log::Error(!botController ? "BotBehavior: Не найден компонент BotController"
                                  : "BotBehavior: Не найден компонент NavMeshAgent");
        SetEnabled(false);
        return;
    }
    NavMeshAgent& agent = *navAgent;
    agent.speed = patrolSpeed;
    agent.angularSpeed = angularSpeed;
    agent.acceleration = acceleration;
    agent.stoppingDistance = stoppingDistance;
    startPosition = transform().position();
    if (GameObject* player = world().FindWithTag(playerTag)) {
        playerObject = player;
        playerTransform = &player->transform();
    } else {
        Log::Warning("[Bot] " + gameObject().name + ": Игрок с тегом '" + playerTag + "' не найден!");
    }
    StartDetection();
    StartPatrolling();
    botAnimator = GetComponent<BotAnimator>();
}

void BotBehavior::StartDetection() {
    // One check per bot, however often the bot is reset.
    if (!IsRoutineRunning(detectionRoutine_)) detectionRoutine_ = StartRoutine(DetectPlayer());
}

Routine BotBehavior::DetectPlayer() {
    while (true) {
        Transform* player = playerTransform.Get();
        if (player && currentState == BotState::Patrolling &&
            glm::length(transform().position() - player->position()) <= detectionRadius)
            StartChasing();
        co_await WaitSeconds(updateTargetInterval);
    }
}

// ---------------------------------------------------------------- every frame

void BotBehavior::Update() {
    if (BotController* c = botController.Get(); c && !c->IsAlive()) return;
    switch (currentState) {
        case BotState::Chasing: {
            Transform* player = playerTransform.Get();
            if (!player) {
                LosePlayer();
                return;
            }
            const Vec3 target = player->position();
            botController->SetDestination(target);
            const float d = glm::length(transform().position() - target);
            if (d <= captureDistance)
                CapturePlayer();
            else if (d > kLoseFactor * detectionRadius)
                LosePlayer();
            break;
        }
        case BotState::Patrolling: {
            // An agent brakes at its stopping distance and never gets within 0.5 m of a
            // patrol point beyond it: that close counts as arrived too.
            const NavMeshAgent* agent = navAgent.Get();
            const float arrived = agent ? std::max(kArrivedDistance, agent->stoppingDistance) : kArrivedDistance;
            // A pending path is planned when the mesh comes: nothing to wait out before.
            if (!isWaiting && agent && !agent->pathPending() &&
                (!agent->hasPath() || agent->remainingDistance() < arrived))
                waitRoutine_ = StartRoutine(WaitAndPatrol());
            break;
        }
        case BotState::Capturing: break;
    }
}

void BotBehavior::StartChasing() {
    currentState = BotState::Chasing;
    if (NavMeshAgent* agent = navAgent.Get()) agent->speed = chaseSpeed;
    if (Transform* player = playerTransform.Get()) botController->SetDestination(player->position());
}

void BotBehavior::LosePlayer() {
    currentState = BotState::Patrolling;
    if (NavMeshAgent* agent = navAgent.Get()) agent->speed = patrolSpeed;
    StartPatrolling();
}

void BotBehavior::StartPatrolling() {
    if (BotController* c = botController.Get()) c->SetDestination(RandomNavMeshPoint(startPosition, patrolRadius));
}

Vec3 BotBehavior::RandomNavMeshPoint(const Vec3& center, float radius) {
    // Uniform in the unit sphere from three draws: a direction and a cube-root radius.
    Random& rnd = world().random;
    const float angle = rnd.Value() * kTwoPi;
    const float z = rnd.Value() * 2.0f - 1.0f;
    const float r = std::cbrt(rnd.Value());
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const Vec3 candidate = center + Vec3(ring * std::cos(angle), z, ring * std::sin(angle)) * (r * radius);
    NavigationSystem* nav = world().GetSystem<NavigationSystem>();
    NavMeshHit hit;
    if (nav && nav->SamplePosition(candidate, radius, hit)) return hit.position;
    return center;
}

Routine BotBehavior::WaitAndPatrol() {
    isWaiting = true;
    if (BotController* c = botController.Get()) c->StopMovement();
    co_await WaitSeconds(world().random.Range(minPatrolWaitTime, maxPatrolWaitTime));
    StartPatrolling();
    isWaiting = false;
}

// ---------------------------------------------------------------- the capture

void BotBehavior::CapturePlayer() {
    if (IsLoadingCheckpoint()) return;  // another capture's death is under way: try again next frame
    currentState = BotState::Capturing;
    if (NavMeshAgent* agent = navAgent.Get()) {
        agent->SetIsStopped(true);
        agent->ResetPath();
        agent->SetVelocity(Vec3(0));
        agent->updateRotation = false;
    }
    GameObject* player = playerObject.Get();
    if (!player) {
        Log::Warning("[Bot] " + gameObject().name + ": Не удалось найти игрока!");
        LosePlayer();
        return;
    }
    PlayerController* pc = player->GetComponent<PlayerController>();
    if (!pc) {
        Log::Error("[Bot] " + gameObject().name + ": Не удалось получить PlayerController у игрока!");
        LosePlayer();
        return;
    }
    pc->ForceImmediateStop();
    if (PlayerInputManager* input = PlayerInputManager::Instance()) input->DisablePlayerControls();
    PlaceCaptureCamera();
    captureRoutine_ = StartRoutine(FinishCapture());
}

void BotBehavior::PlaceCaptureCamera() {
    CameraController* cameraController = CameraController::Instance();
    if (!cameraController) return;
    Camera* camera = Camera::main();
    if (!camera) {
        Log::Error("[Bot] " + gameObject().name + ": Не удалось найти основную камеру!");
        return;
    }
    const Transform* head = botHead.Get();
    const Vec3 anchor = head ? head->position() : transform().position() + Vec3(0, captureYOffset, 0);
    const Vec3 f = transform().forward();
    camera->transform().SetPosition(
        Vec3(anchor.x + f.x * captureXOffset, anchor.y + captureYOffset, anchor.z + f.z * captureXOffset));
    camera->transform().SetRotation(math::LookRotation(-f));
    cameraController->EnableSpecialModeCamera();
    cameraController->LockCurrentCameraSettings();
}

Routine BotBehavior::FinishCapture() {
    co_await WaitSeconds(captureDisplayTime);
    GameDeathController* death = GameDeathController::Instance();
    // A checkpoint load meanwhile (another bot's capture, a load point) put this bot back
    // into patrol: its capture is over, and handing the player over now would kill them
    // again where they respawned.
    const bool stillCapturing = currentState == BotState::Capturing;
    if (stillCapturing && !IsLoadingCheckpoint() && death) {
        SetLoadingFlag(world());
        death->HandlePlayerDeath(false, false);
        // No checkpoint, no player: the flow never started, and the flag must not outlive it.
        if (!death->isProcessingDeath) ClearLoadingFlag();
    }
    if (CameraController* cameraController = CameraController::Instance()) cameraController->DisableSpecialModeCamera();
    // Behind the death overlay the death flow owns the controls and gives them back itself.
    const bool deathUnderWay = death && death->isProcessingDeath;
    if (PlayerInputManager* input = PlayerInputManager::Instance(); input && !deathUnderWay)
        input->EnablePlayerControls();
    if (NavMeshAgent* agent = navAgent.Get()) agent->updateRotation = true;
    ResumeAnimation();
    LosePlayer();
}

// ---------------------------------------------------------------- resets

void BotBehavior::ResetBotState() {
    try {
        currentState = BotState::Patrolling;
        isWaiting = false;
        StopRoutine(waitRoutine_);
        ResumeAnimation();
        if (NavMeshAgent* agent = navAgent.Get()) {
            agent->SetIsStopped(false);
            agent->updateRotation = true;
            agent->speed = patrolSpeed;
            if (agent->isActiveAndEnabled() && (agent->isOnNavMesh() || agent->isWaitingForNavMesh()))
                StartPatrolling();
        }
        if (gameObject().activeInHierarchy()) StartDetection();
    } catch (...) {
        // A reset of one bot never stops the reset of the others.
    }
}

void BotBehavior::PauseAnimation() {
    const BotAnimator* a = botAnimator.Get();
    Animator* machine = a && a->animator ? a->animator.Get() : GetComponent<Animator>();
    if (!machine) {
        Log::Warning("[Bot] " + gameObject().name + ": Не удалось найти аниматор для остановки");
        return;
    }
    machine->speed = 0;
}

void BotBehavior::ResumeAnimation() {
    BotAnimator* a = botAnimator.Get();
    Animator* machine = a && a->animator ? a->animator.Get() : GetComponent<Animator>();
    if (machine) machine->speed = 1;
    if (a) a->ResetAnimations();
}

void BotBehavior::Inspect(PropertyVisitor& v) {
    v("currentState", BotStateName(currentState));
    v("isWaiting", isWaiting);
    v("startPosition", startPosition);
    v("isLoadingCheckpoint", IsLoadingCheckpoint());
}

}  // namespace sky
