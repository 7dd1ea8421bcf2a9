/*
 * Passes movement orders to the NavMeshAgent and derives the animation from how the agent really
 * moves. Start finds the components, settles which animator the flags go to, and draws a name and
 * a rebirth count. From then on Update reads the agent's velocity, turns the bot along it and sets
 * the flags. SetDestination and StopMovement do nothing unless AgentUsable holds. Awake and
 * OnDestroy maintain the list all_, from which InScene picks the active bots of one world.
 */
#include "bots/BotController.h"

#include <algorithm>

#include "bots/BotAnimator.h"
#include "bots/BotHealth.h"
#include "bots/BotNames.h"
#include "bots/BotStaticAnimator.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/TextLabel3D.h"

namespace sky {
namespace {
constexpr size_t kMaxNameLength = 16;
constexpr float kMovingSpeed = 0.1f;   // m/s
constexpr float kGroundRayStart = 0.1f;  // m above the feet
// The ray starts above the feet, so it reaches 0.2 - 0.1 = 0.1 m below them.
constexpr float kGroundRayLength = 0.2f;

// Uniform draw from a list the caller has checked is not empty.
const std::string& Pick(Random& random, const std::vector<std::string>& list) {
    return list[static_cast<size_t>(random.Range(0, static_cast<int>(list.size())))];
}
}  // namespace

BotController::BotController()
    : firstNames(botnames::DefaultFirstNames()),
      lastNames(botnames::DefaultLastNames()),
      nicknameParts(botnames::DefaultNicknameParts()),
      coolNumbers(botnames::DefaultCoolNumbers()) {}

void BotController::Awake() { all_.push_back(Ref<BotController>(this)); }

void BotController::OnDestroy() {
    all_.erase(std::remove_if(all_.begin(), all_.end(),
                              [this](const Ref<BotController>& r) { return !r || r.Get() == this; }),
               all_.end());
}

namespace {
// Sibling indices from the root down: their lexicographic order is the order in which a
// depth-first walk of the hierarchy meets the objects.
std::vector<int> HierarchyPath(const GameObject& g) {
    std::vector<int> path;
    // Collected from the object upwards, hence the reversal: 1, 0, 2 becomes 2, 0, 1.
    for (const GameObject* o = &g; o; o = o->parent()) path.push_back(o->SiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}
}  // namespace

std::vector<BotController*> BotController::InScene(const World& world) {
    std::vector<std::pair<std::vector<int>, BotController*>> found;
    for (const Ref<BotController>& r : all_) {
        BotController* bot = r.Get();
        // The list can hold bots of other worlds as well as references whose bot has gone.
        if (!bot || &bot->world() != &world) continue;
        const GameObject& g = bot->gameObject();
        if (!g.activeInHierarchy() || g.isDestroyed()) continue;
        found.emplace_back(HierarchyPath(g), bot);
    }
    // A parent comes before its children, as a path sorts before its own extensions: {2}, {2, 0},
    // {3}. Only paths are compared, so pointer values play no part in the order.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<BotController*> out;
    out.reserve(found.size());
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

void BotController::Start() {
    capsuleController = GetComponent<CharacterController>();
    navAgent = GetComponent<NavMeshAgent>();
    // Start carries on: without an agent AgentUsable is false, and movement orders are ignored.
    if (!navAgent) Log::Error("BotController: на объекте \"" + gameObject().name + "\" нет NavMeshAgent, бот не двигается.");
    if (!botAnimator) botAnimator = GetComponent<BotAnimator>();
    botStaticAnimator = GetComponent<BotStaticAnimator>();
    // Decided once, here: with both components present, the forwarded flags go to the static one
    // alone.
    isUsingStaticAnimator = static_cast<bool>(botStaticAnimator);
    if (!botAnimator && !botStaticAnimator) Log::Error("BotController: Ни один компонент аниматора не найден на объекте.");
    if (TextLabel3D* label = botNameText.Get()) {
        randomName = GenerateRandomName();
        label->text = randomName;
    } else {
        Log::Error("BotController: botNameText не назначен у \"" + gameObject().name + "\", никнейм не создан.");
    }
    DrawRebirthCount();
}

void BotController::DrawRebirthCount() {
    const float r = world().random.Range(0.0f, 100.0f);
    struct Row {
        float below;
        int count;
    };
    // Cumulative upper bounds, tested in order: r = 10 fails 1, 3 and 8 and stops at 15, giving 4.
    // The chance of a count is the gap to the bound before it, so 7 has 1 %, 6 has 2 % and 1 has
    // 30 %. From 74 up no row matches and the count stays 0, which is 26 %.
    static constexpr Row kRows[] = {{1, 7}, {3, 6}, {8, 5}, {15, 4}, {24, 3}, {44, 2}, {74, 1}};
    rebirthCount = 0;
    for (const Row& row : kRows)
        if (r < row.below) {
            rebirthCount = row.count;
            break;
        }
}

std::string BotController::GenerateRandomName() {
    // Every list is drawn from by some pattern: an empty one would be indexed.
    if (nicknameParts.empty() || coolNumbers.empty() || firstNames.empty() || lastNames.empty()) {
        Log::Error("BotController: Списки для генерации никнеймов пусты.");
        return "Bot123";
    }
    Random& rnd = world().random;
    const auto first = [&]() -> const std::string& { return Pick(rnd, firstNames); };
    const auto last = [&]() -> const std::string& { return Pick(rnd, lastNames); };
    const auto part = [&]() -> const std::string& { return Pick(rnd, nicknameParts); };
    const auto number = [&]() -> const std::string& { return Pick(rnd, coolNumbers); };
    // Built in separate steps, so the parts are drawn in the written order; the operands of a
    // single + could be evaluated in either order.
    std::string name;
    // Range leaves out its upper end, so 0 to 10 come up. First plus last name takes two of the
    // eleven values, and default stands for 10.
    switch (rnd.Range(0, 11)) {
        case 0: name = first(); name += number(); break;
        case 1: name = last(); name += number(); break;
        case 2: name = part(); name += number(); break;
        case 3:
        case 8: name = first(); name += " "; name += last(); break;
        case 4: name = part(); name += part(); break;
        case 5: name = first(); name += part(); name += number(); break;
        case 6: name = part(); name += " "; name += last(); break;
        case 7: name = part(); name += first(); name += number(); break;
        case 9: name = first(); break;
        default: name = last(); break;
    }
    if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
    return name;
}

bool BotController::IsAlive() const {
    const BotHealth* h = botHealth.Get();
    // A bot without BotHealth counts as alive. Health at 0 is enough to count as dead, even if
    // isDead() does not say so.
    return !h || (!h->isDead() && h->currentHealth > 0);
}

bool BotController::AgentUsable() const {
    const NavMeshAgent* agent = navAgent.Get();
    // While the mesh is baked the agent stands and keeps the destination for when it comes.
    return agent && agent->isActiveAndEnabled() && (agent->isOnNavMesh() || agent->isWaitingForNavMesh());
}

void BotController::SetDestination(const Vec3& destination) {
    if (!AgentUsable()) return;
    // Orders given during a clash are dropped, not kept for later, so the caller has to repeat
    // them.
    if (const BotAnimator* a = botAnimator.Get(); a && a->isClashed) return;
    navAgent->SetDestination(destination);
}

void BotController::StopMovement() {
    if (!AgentUsable()) return;
    navAgent->SetIsStopped(true);
    navAgent->ResetPath();
    if (BotAnimator* a = botAnimator.Get()) {
        a->SetRunning(false);
        a->SetMovementSpeed(0);
        a->SetIdle(true);
        SetMovingParameter(false);
    }
}

void BotController::SetMovingParameter(bool moving) {
    const BotAnimator* a = botAnimator.Get();
    Animator* machine = a ? a->animator.Get() : nullptr;
    // Writes only on a change. lastMoving_ is left alone while there is no Animator, so a value
    // missed then is not taken for written.
    if (!machine || lastMoving_ == static_cast<int>(moving)) return;
    lastMoving_ = moving;
    machine->SetBool("isMoving", moving);
}

// ---------------------------------------------------------------- every frame

void BotController::Update() { UpdateAnimations(); }

bool BotController::IsGrounded() const {
    const CharacterController* cc = capsuleController.Get();
    // A bot without a CharacterController counts as grounded. The ray below is cast only when the
    // controller reports no ground.
    if (!cc || cc->isGrounded()) return true;
    const Vec3 from = transform().position() + Vec3(0, kGroundRayStart, 0);
    return Physics::Raycast(from, Vec3(0, -1, 0), kGroundRayLength);
}

void BotController::UpdateAnimations() {
    if (!botAnimator) return;
    const NavMeshAgent* agent = navAgent.Get();
    const bool onMesh = AgentUsable();
    const Vec3 velocity = onMesh ? agent->velocity() : Vec3(0);
    const float speed = glm::length(velocity);
    // onMesh has to come first: it implies a non-null agent, which the later terms dereference.
    const bool moving = onMesh && speed > kMovingSpeed && agent->hasPath() && !agent->isStopped();
    if (moving && speed > 0.00001f) {
        const Quat look = math::LookRotation(velocity / speed);
        // The cap at 1 keeps a long frame from turning past the target: with a rotationSpeed of
        // 10, 0.02 s gives 0.2, while 0.3 s gives 3, cut to 1.
        const float t = std::min(1.0f, rotationSpeed * world().time.dt());
        transform().SetRotation(glm::slerp(transform().rotation(), look, t));
    }
    // The agent holds the bot on the mesh: the controller it carries stands on ground.
    if (CharacterController* cc = capsuleController.Get()) cc->SetGrounded(onMesh);
    // Has to follow the cc->SetGrounded call, because IsGrounded asks the controller first.
    const bool grounded = IsGrounded();
    SetGrounded(grounded);
    // On the ground either idle or running is set, depending on moving; in the air both are off.
    SetIdle(grounded && !moving);
    SetRunning(grounded && moving);
    SetMovingParameter(moving);
    SetInAir(!grounded);
    SetInAirMove(!grounded && moving);
    // Comes after SetRunning and SetIdle, since above 3 m/s it can set isRunning and clear isIdle
    // itself.
    botAnimator->SetMovementSpeed(moving ? speed : 0.0f);
}

// ---------------------------------------------------------------- forwarders

#define SKY_BOT_FORWARD(Name)                                                  \
    void BotController::Name(bool v) {                                         \
        if (isUsingStaticAnimator) {                                           \
            if (BotStaticAnimator* s = botStaticAnimator.Get()) s->Name(v);    \
        } else if (BotAnimator* a = botAnimator.Get()) {                       \
            a->Name(v);                                                        \
        }                                                                      \
    }
// Each of these calls the animator chosen in Start. If the static one has gone since, the call is
// dropped and not passed on to BotAnimator.
SKY_BOT_FORWARD(SetIdle)
SKY_BOT_FORWARD(SetRunning)
SKY_BOT_FORWARD(SetGrounded)
SKY_BOT_FORWARD(SetInAir)
SKY_BOT_FORWARD(SetInAirMove)
SKY_BOT_FORWARD(SetClashed)
SKY_BOT_FORWARD(SetDead)
#undef SKY_BOT_FORWARD

void BotController::ResetAnimations() {
    if (isUsingStaticAnimator) {
        if (BotStaticAnimator* s = botStaticAnimator.Get()) s->ResetAnimations();
    } else if (BotAnimator* a = botAnimator.Get()) {
        a->ResetAnimations();
    }
}

void BotController::Inspect(PropertyVisitor& v) {
    v("randomName", randomName);
    v("botWins", botWins);
    v("rebirthCount", rebirthCount);
    v("isAlive", IsAlive());
}

}  // namespace sky
