#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

class BotAnimator;
class BotController;
class GameObject;
class NavMeshAgent;

enum class BotState { Patrolling = 0, Chasing = 1, Capturing = 2 };
const char* BotStateName(BotState state);

// The decisions of a ground bot: it patrols random mesh points around where it
// appeared, chases the player who comes within detectionRadius, and at captureDistance
// captures them: the player freezes, the camera faces the bot for captureDisplayTime,
// then the death flow takes over. A flag shared by every bot lets one capture at a time
// lead to a death; the death flow clears it when the player gets control back.
class BotBehavior : public Component {
public:
    float detectionRadius = 15;       // m, straight-line distance
    float chaseSpeed = 6;             // m/s
    float patrolSpeed = 3.5f;         // m/s
    float updateTargetInterval = 0.5f;  // s between detection checks
    float patrolRadius = 20;          // m around startPosition
    float minPatrolWaitTime = 1;      // s
    float maxPatrolWaitTime = 5;      // s
    std::string playerTag = "Player";
    float angularSpeed = 120;         // deg/s
    float acceleration = 8;           // m/s²
    float stoppingDistance = 1.5f;    // m
    float captureDistance = 1.5f;     // m
    float captureDisplayTime = 2;     // s the capture view is held
    float captureYOffset = 1.6f;      // m, capture camera above its anchor
    float captureXOffset = 1;         // m, capture camera in front of the bot
    Ref<Transform> botHead;           // optional anchor of the capture camera

    // ---- found before the first frame, and run-time state
    Ref<BotAnimator> botAnimator;
    Ref<BotController> botController;
    Ref<NavMeshAgent> navAgent;
    Ref<Transform> playerTransform;
    Vec3 startPosition{0};
    Ref<GameObject> playerObject;
    BotState currentState = BotState::Patrolling;
    bool isWaiting = false;

    // Set when a capture hands the player to the death flow. It belongs to the scene it
    // was set in: a scene load (or a new world) reads it as clear.
    static inline bool isLoadingCheckpoint = false;
    static bool IsLoadingCheckpoint();
    // Clears the flag and sends every active bot back to patrol.
    static void ResetLoadingCheckpointFlag();

    void ResetBotState();
    // A random mesh point within radius of center; center itself when none is found.
    Vec3 RandomNavMeshPoint(const Vec3& center, float radius);
    // The bot's one detection check, kept across resets.
    RoutineHandle detectionRoutine() const { return detectionRoutine_; }
    void PauseAnimation();
    void ResumeAnimation();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void StartChasing();
    void LosePlayer();
    void StartPatrolling();
    void CapturePlayer();
    void PlaceCaptureCamera();
    void StartDetection();
    Routine DetectPlayer();
    Routine WaitAndPatrol();
    Routine FinishCapture();
    static void SetLoadingFlag(World& world);
    static void ClearLoadingFlag();

    RoutineHandle detectionRoutine_;
    RoutineHandle waitRoutine_;
    RoutineHandle captureRoutine_;
    // The scene object that dates the shared flag; it goes with the scene.
    static inline Ref<GameObject> flagMarker_;
    // Every bot alive, so a reset needs no scene search (and works while a scene unloads).
    static inline std::vector<Ref<BotBehavior>> all_;
    static inline bool flagHasMarker_ = false;
};

}  // namespace sky
