#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace sky {

class BotAnimator;
class BotController;
class CharacterController;
class NavMeshAgent;
class TextLabel3D;

// Health of every bot, ground or flying. Touching its contact volume costs it a share
// of its maximum health at most once per cooldown; grenades hit it through TakeDamage.
// At zero it dies: it stops, plays its death, is gone two seconds later, and a boss's
// defeat opens the location-complete screen.
class BotHealth : public Component {
public:
    float maxHealth = 100;
    float currentHealth = 0;  // set to maxHealth before the first frame
    Ref<TextLabel3D> healthText;  // optional: the health as a whole number
    Template damageEffectPrefab;  // optional: shown on every hit
    Template deathEffectPrefab;   // optional: shown at death
    bool damageOnPlayerContact = false;
    Ref<GameObject> contactDamageTrigger;  // its collider is the contact volume
    float contactDamagePercent = 5;        // % of maxHealth per contact or grenade hit
    float contactDamageCooldown = 1;       // s of game time between two contact hits
    double lastContactDamageTime = 0;      // game time of the last contact hit

    Event<> OnBotDeath;
    Event<float> OnHealthChanged;  // the new health, before it is clamped at 0

    // ---- found before the first frame
    Ref<BotController> botController;
    Ref<NavMeshAgent> navAgent;
    Ref<CharacterController> capsuleController;
    Ref<BotAnimator> botAnimator;

    bool isDead() const { return isDead_; }
    // True when this hit killed the bot; hits on a dead bot are ignored.
    bool TakeDamage(float damage);
    void Heal(float amount);
    void RestoreFullHealth();
    void Die();
    // 0..1; 0 when the maximum is not positive.
    float GetHealthPercentage() const;
    bool IsAlive() const { return !isDead_ && currentHealth > 0; }
    // One contact or grenade hit: contactDamagePercent of maxHealth.
    float HitDamage() const { return maxHealth * contactDamagePercent / 100.0f; }

    void Start() override;
    void OnTriggerEnter(Collider& other) override { ContactHit(other); }
    void OnTriggerStay(Collider& other) override { ContactHit(other); }
    void Inspect(PropertyVisitor& v) override;

private:
    void FindParts();
    void UpdateLabel();
    void ContactHit(Collider& other);
    Routine ReleaseAttackPose();

    bool isDead_ = false;
};

}  // namespace sky
