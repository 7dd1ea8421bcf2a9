#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace sky {

class PlayerController;
class Text;

// A self-contained health model on the player: damage, healing, death and revival,
// shown in a label and announced through events. Nothing in the game deals damage
// through it today (captures and hits go through the death flow); it is here for
// whatever needs a health bar.
class PlayerHealth : public Component {
public:
    float maxHealth = 100;
    float currentHealth = 0;  // set to maxHealth before the first frame
    Ref<Text> healthText;
    Template damageEffectPrefab;
    Template deathEffectPrefab;
    Event<> OnPlayerDeath;
    Event<float> OnHealthChanged;
    Ref<PlayerController> playerController;

    // Effects are removed this long after they appear, in seconds.
    static constexpr double kEffectLifetime = 2;

    bool isDead() const { return isDead_; }
    // True when this damage killed the player.
    bool TakeDamage(float damage);
    void Die();
    void Heal(float amount);
    void RestoreFullHealth();
    float GetHealthPercentage() const;
    bool IsAlive() const { return !isDead_ && currentHealth > 0; }

    void Start() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void RefreshLabel();
    void SpawnEffect(const Template& effect);
    void SetControllerEnabled(bool enabled);
    bool isDead_ = false;
};

}  // namespace sky
