#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace sky {

class PlayerAnimator;
class PlayerController;
class PostLevelObstaclesController;
class PostLevelPowerAdjust;

// Runs the finale's fall on the finale object: spends the jump height gathered in the
// climb in proportion to the distance fallen, runs one encounter per obstacle reached
// (time almost stops while the player picks the power of the hit on the slider) and
// ends the finale once the player is below the finish height.
//
// Time: the scale found when the finale began (`originalTimeScale`) is the one every
// encounter and every obstacle's slow motion returns to, so effects that overlap never
// leave the game slowed. The fixed step follows the scale and returns to 0.02 s.
class PostLevelController : public Component {
public:
    static constexpr double kNormalFixedStep = 0.02;  // seconds

    Ref<GameObject> powerAdjustUI;  // the power panel
    Ref<PostLevelPowerAdjust> powerAdjust;
    Ref<PlayerController> playerController;  // empty: the object tagged "Player"
    float slowdownDistance = 5;      // world units added to an obstacle's size to reach it
    float timeSlowdownFactor = 0.01f;  // time scale while the power is picked
    float postSelectionTimeScale = 0.3f;  // not read
    float destructionTimeScale = 0.3f;    // an obstacle's slow motion that names none
    float destroyDelay = 2;          // seconds a shattered obstacle stays visible
    float slowMotionDuration = 1;    // seconds of real time
    float checkRadius = 1.5f;        // world units; editor marker only
    float finishHeight = 20;         // world Y at or below which the finale ends
    bool useHeightFinish = true;
    float heightCheckDelay = 2;      // seconds after enabling before the finish is tested
    float resetHeightThreshold = 10;  // world Y where the whole jump height is spent
    float heightDecrementInterval = 0.2f;  // seconds between budget steps

    // ---- run-time state
    Ref<PlayerAnimator> playerAnimator;
    Ref<GameObject> sliderObject, buttonObject, colorZoneObject;
    bool isSlowingTime = false;
    float originalTimeScale = 0;
    Ref<Transform> playerTransform;
    Ref<PostLevelObstaclesController> currentObstacle;
    bool isObjectFound = false;
    bool isProcessingObstacle = false;
    bool lastProcessingState = false;
    std::vector<int> processedObstacleIDs;
    bool isFinished = false;
    bool canCheckHeight = false;
    float startHeight = 0;        // world Y
    float totalFallDistance = 0;  // not read
    float heightDecrementPerMeter = 0;  // height units per world unit
    bool isHeightDecrementActive = false;
    bool hasResetHeight = false;  // kept across runs

    bool IsSlowingTime() const { return isSlowingTime; }
    bool IsProcessingObstacle() const { return isSlowingTime; }
    // An obstacle came within reach: time almost stops and the power panel opens.
    void HandleObstacleCollision(PostLevelObstaclesController* obstacle);
    void ApplyPowerToObstacle(PostLevelObstaclesController* obstacle, float power);
    void FinishPostLevel();

    // The time scale effects return to: the one found when the finale began, or the
    // current one before that is known.
    float BaselineTimeScale() const;
    // Sets the time scale and the fixed step that goes with it.
    void SetTime(float scale, double fixedStep);

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void FindPlayer();
    void FindPanelChildren();
    void ShowPanel(bool show);
    void InitializeHeightBudget();
    void EndEncounterTime();
    void ResetPlayerVelocity();
    Routine EnableHeightCheckLater();
    Routine HeightBudget();
    Routine PowerSelection();
    Routine HitAnimation(float power);

    RoutineHandle budget_;
    bool budgetInitialized_ = false;  // this enabling has set up its height budget
};

}  // namespace sky
