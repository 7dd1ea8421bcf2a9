#pragma once
#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace sky {

class Collider;
class Rigidbody;
struct Collision;

// A grenade lying on the arena floor. When the player runs past it, it throws itself at
// the arena's bot a moment later; on the bot's contact volume it explodes and takes the
// share of one contact hit, anywhere else it explodes harmlessly.
class GrenadeController : public Component {
public:
    Ref<GameObject> targetBot;          // set by the spawner; carries a BotHealth
    Ref<GameObject> botContactTrigger;  // set by the spawner
    float throwForce = 20;              // base impulse
    float throwUpwardForce = 8;         // extra upward impulse
    float throwDelay = 0.5f;            // s between noticing the player and the throw
    float distanceMultiplier = 0.15f;   // impulse per unit of distance to the bot
    Ref<GameObject> playerDetectionTrigger;  // optional ready-made pickup trigger
    float detectionRadius = 2;          // units, of the trigger made when none is given
    Template explosionEffectPrefab;

    // ---- run-time state
    Ref<Rigidbody> rb;
    bool hasBeenThrown = false;
    bool hasExploded = false;
    Ref<GameObject> detectionTriggerObject;

    static constexpr float kAimHeight = 1.8f;  // units above the bot's position
    static constexpr double kEffectFallback = 2;  // s when the effect has no particles

    void OnPlayerDetected();
    void Throw();
    void Explode(bool damageBot = true);
    // The impulse a throw from here gives, without the spin.
    Vec3 ThrowImpulse() const;

    void Start() override;
    void OnCollisionEnter(const Collision& c) override;
    void OnTriggerEnter(Collider& other) override;
    void Inspect(PropertyVisitor& v) override;

private:
    Routine ThrowAfterDelay();
    Routine RemoveAfterEffect(Ref<GameObject> effect);
    void MakeInert();

    bool throwPending_ = false;
};

}  // namespace sky
