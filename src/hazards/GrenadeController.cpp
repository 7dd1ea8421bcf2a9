/*
 * Takes a grenade from rest, through a delayed throw at the bot, to a single explosion. Start
 * links the body and puts a PlayerDetector on the pickup trigger; the detector's call starts a
 * wait, after which Throw applies the impulse. From then on the two contact callbacks decide
 * whether Explode does damage. The flags throwPending_, hasBeenThrown and hasExploded each go from
 * false to true and are not reset here, so every stage runs at most once per grenade.
 */
#include "hazards/GrenadeController.h"

#include "audio/AudioManager.h"
#include "bots/BotHealth.h"
#include "hazards/PlayerDetector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

namespace sky {

void GrenadeController::Start() {
    rb = GetComponent<Rigidbody>();
    if (!targetBot) Log::Warning("Не указан целевой бот для гранаты!");
    if (!botContactTrigger) Log::Warning("Не указан контактный триггер для гранаты!");
    gameObject().tag = "Grenade";
    if (Rigidbody* body = rb.Get()) {
        body->useGravity = true;
        body->isKinematic = false;
    }
    GameObject* trigger = playerDetectionTrigger.Get();
    // A ready-made trigger keeps its own collider and size; detectionRadius matters only for the
    // child built here. Being a child, that trigger is also found by the collider search in
    // MakeInert.
    if (!trigger) {
        trigger = world().CreateObject("PlayerDetectionTrigger", &gameObject());
        trigger->transform().SetLocalPosition(Vec3(0));
        auto* sphere = trigger->AddComponent<SphereCollider>();
        sphere->radius = detectionRadius;
        sphere->isTrigger = true;
    }
    detectionTriggerObject = trigger;
    trigger->AddComponent<PlayerDetector>()->grenadeController = this;
}

// throwPending_ covers the gap between noticing the player and the throw, when hasBeenThrown is
// still false. Without it, each entry during the delay would start another routine.
void GrenadeController::OnPlayerDetected() {
    if (hasBeenThrown || throwPending_) return;  // a second pass before the throw changes nothing
    throwPending_ = true;
    StartRoutine(ThrowAfterDelay());
}

Routine GrenadeController::ThrowAfterDelay() {
    co_await WaitSeconds(throwDelay);
    Throw();
}

// The direction runs to a point kAimHeight above the bot, but the distance is measured to the
// bot's own position. With the default values and a bot 20 units away, the push along the aim is
// 20 + 20 * 0.15 = 23, and 8 more is added straight up. With no bot the result is zero, without
// the upward part.
Vec3 GrenadeController::ThrowImpulse() const {
    const GameObject* bot = targetBot.Get();
    if (!bot) return Vec3(0);
    const Vec3 from = transform().position();
    const Vec3 botAt = bot->transform().position();
    const Vec3 aim = botAt + Vec3(0, kAimHeight, 0);
    const Vec3 direction = math::SafeNormalize(aim - from);
    const float distance = glm::length(botAt - from);
    return direction * (throwForce + distance * distanceMultiplier) + Vec3(0, throwUpwardForce, 0);
}

void GrenadeController::Throw() {
    if (!targetBot || hasBeenThrown) return;
    // The contact callbacks ignore everything until this flag is set, so a grenade touching the
    // floor at rest does not go off. With no target the method returns before this point and the
    // grenade stays unthrown.
    hasBeenThrown = true;
    Log::Info("GrenadeController: бросок в " + targetBot->name);
    if (Rigidbody* body = rb.Get()) {
        body->AddForce(ThrowImpulse(), ForceMode::Impulse);
        Random& r = world().random;
        // Draws points in a cube until one falls inside the unit ball, so no direction is favoured
        // by the cube's corners. For example, (0.9, 0.9, 0) has a squared length of 1.62 and is
        // drawn again. Doubling the result keeps the torque impulse at 2 or less.
        Vec3 spin;
        do spin = Vec3(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f));
        while (glm::dot(spin, spin) > 1);
        body->AddTorque(spin * 2.0f, ForceMode::Impulse);
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayCommonSound("GrenadeThrow");
}

// Touching the player or another grenade neither detonates nor stops the flight logic. The contact
// volume is compared first, so it counts as a bot hit whatever its tag.
void GrenadeController::OnCollisionEnter(const Collision& c) {
    if (!hasBeenThrown || hasExploded) return;
    GameObject* other = c.gameObject();
    if (!other) return;
    if (other == botContactTrigger.Get()) Explode(true);
    else if (!other->CompareTag("Player") && !other->CompareTag("Grenade")) Explode(false);
}

// Handles a contact volume that is a trigger rather than a solid. Other triggers are passed
// through without an explosion.
void GrenadeController::OnTriggerEnter(Collider& other) {
    if (!hasBeenThrown || hasExploded) return;
    if (&other.gameObject() == botContactTrigger.Get()) Explode(true);
}

void GrenadeController::Explode(bool damageBot) {
    if (hasExploded) return;
    // Set before any damage is dealt, so a second contact reported for the same hit cannot hurt
    // the bot twice.
    hasExploded = true;
    Log::Info(damageBot ? "GrenadeController: взрыв на боте" : "GrenadeController: взрыв без урона");
    if (damageBot) {
        if (GameObject* bot = targetBot.Get())
            if (BotHealth* health = bot->GetComponent<BotHealth>()) health->TakeDamage(health->HitDamage());
    }
    if (explosionEffectPrefab) {
        GameObject* effect = world().Instantiate(explosionEffectPrefab, transform().position(), Quat(1, 0, 0, 0));
        // The grenade has to outlive its own explosion here, because the routine that removes the
        // effect belongs to this component. MakeInert hides it in the meantime.
        StartRoutine(RemoveAfterEffect(Ref<GameObject>(effect)));
    } else {
        world().Destroy(&gameObject());
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayCommonSound("GrenadeExplosion");
    MakeInert();
}

// Holds the effect through a Ref because it may disappear during the wait; it is looked up again
// before being destroyed. A missing effect takes the fixed-wait branch, so the grenade is still
// removed.
Routine GrenadeController::RemoveAfterEffect(Ref<GameObject> effect) {
    GameObject* fx = effect.Get();
    ParticleSystem* ps = fx ? fx->GetComponentInChildren<ParticleSystem>() : nullptr;
    if (ps) {
        Ref<ParticleSystem> system(ps);
        // Lets a frame pass before the first isPlaying check, since a particle system that has not
        // begun to play would end the wait at once.
        co_await NextFrame();
        while (system && system->isPlaying()) co_await NextFrame();
    } else {
        co_await WaitSeconds(kEffectFallback);
    }
    if (GameObject* g = effect.Get()) world().Destroy(g);
    world().Destroy(&gameObject());
}

void GrenadeController::MakeInert() {
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(false);
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
    if (Rigidbody* body = rb.Get()) {
        body->isKinematic = true;
        body->detectCollisions = false;
    }
}

void GrenadeController::Inspect(PropertyVisitor& v) {
    v("hasBeenThrown", hasBeenThrown);
    v("hasExploded", hasExploded);
}

}  // namespace sky
