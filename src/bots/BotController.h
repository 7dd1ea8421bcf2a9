#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

class BotAnimator;
class BotHealth;
class BotStaticAnimator;
class CharacterController;
class NavMeshAgent;
class TextLabel3D;

// Identity, leaderboard statistics and movement of one ground bot. The navigation agent
// on the same object walks it over the mesh; the capsule character controller beside it
// is its collider and tells whether it stands on ground. Every frame it turns the bot
// along its velocity and feeds the animation driver.
class BotController : public Component {
public:
    std::string randomName;  // generated before the first frame
    int botWins = 0;         // win zones add to it
    int rebirthCount = 0;    // drawn before the first frame
    int maxJumpCount = 1;
    float maxJumpHeight = 1;    // m
    float rotationSpeed = 10;   // 1/s, turn rate towards the movement direction
    Ref<TextLabel3D> botNameText;
    Ref<CharacterController> capsuleController;  // found before the first frame
    Ref<NavMeshAgent> navAgent;                  // found before the first frame
    Ref<BotAnimator> botAnimator;                // none: the one on the same object
    Ref<BotStaticAnimator> botStaticAnimator;    // found on the same object
    bool isUsingStaticAnimator = false;
    std::vector<std::string> firstNames;
    std::vector<std::string> lastNames;
    std::vector<std::string> nicknameParts;
    std::vector<std::string> coolNumbers;
    Ref<BotHealth> botHealth;  // none: always alive

    BotController();

    bool IsAlive() const;
    void SetDestination(const Vec3& destination);
    void StopMovement();
    void IncreaseWins() { ++botWins; }
    void IncreaseWins(int amount) { botWins += amount; }
    void IncreaseMaxJumpHeight(float) {}  // height bonuses touch bots too; they keep their height
    std::string GenerateRandomName();

    void SetIdle(bool v);
    void SetRunning(bool v);
    void SetGrounded(bool v);
    void SetInAir(bool v);
    void SetInAirMove(bool v);
    void SetClashed(bool v);
    void SetDead(bool v);
    void ResetAnimations();

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void Inspect(PropertyVisitor& v) override;

    // Every bot of the given world that a whole-scene search would find (active, not being
    // destroyed), in the order of the scene's hierarchy, without searching the scene.
    static std::vector<BotController*> InScene(const World& world);

private:
    static inline std::vector<Ref<BotController>> all_;

    bool AgentUsable() const;
    void DrawRebirthCount();
    void UpdateAnimations();
    bool IsGrounded() const;
    void SetMovingParameter(bool moving);

    int lastMoving_ = -1;  // "isMoving" as last written, -1 before the first write
};

}  // namespace sky
