/*
 * Keeps a health value between damage, healing and revival, and passes each change to the
 * listeners and the label. Death latches isDead_, which blocks TakeDamage and Heal and switches
 * the PlayerController off until RestoreFullHealth clears it.
 */
#include "player/PlayerHealth.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"

namespace sky {

void PlayerHealth::Start() {
    playerController = GetComponent<PlayerController>();
    currentHealth = maxHealth;
    RefreshLabel();
}

bool PlayerHealth::TakeDamage(float damage) {
    if (isDead_) return false;
    currentHealth -= damage;
    // Listeners hear the value before the clamp: an overkill shows as a negative health.
    OnHealthChanged.Invoke(currentHealth);
    SpawnEffect(damageEffectPrefab);
    if (currentHealth <= 0) {
        currentHealth = 0;
        RefreshLabel();
        Die();
        return true;
    }
    RefreshLabel();
    return false;
}

// The flag is set before the event, so a death listener that deals damage or heals changes
// nothing.
void PlayerHealth::Die() {
    isDead_ = true;
    SetControllerEnabled(false);
    SpawnEffect(deathEffectPrefab);
    if (auto* audio = AudioManager::Instance()) audio->PlayCommonSound("PlayerDeath");
    OnPlayerDeath.Invoke();
}

void PlayerHealth::Heal(float amount) {
    if (isDead_) return;
    currentHealth = std::min(currentHealth + amount, maxHealth);
    OnHealthChanged.Invoke(currentHealth);
    RefreshLabel();
}

// The one way back from death. Listeners are told while isDead() is still true; the flag and the
// controller follow afterwards.
void PlayerHealth::RestoreFullHealth() {
    currentHealth = maxHealth;
    OnHealthChanged.Invoke(maxHealth);
    RefreshLabel();
    if (isDead_) {
        isDead_ = false;
        SetControllerEnabled(true);
    }
}

float PlayerHealth::GetHealthPercentage() const { return maxHealth != 0 ? currentHealth / maxHealth : 0.0f; }

void PlayerHealth::RefreshLabel() {
    // Halves go to the even neighbour: 2.5 shows 2 and 3.5 shows 4. A living player with 0.4 left
    // reads 0.
    if (Text* label = healthText.Get()) label->text = text::Integer(text::RoundHalfEvenToInt(currentHealth));
}

void PlayerHealth::SpawnEffect(const Template& effect) {
    if (!effect) return;
    GameObject* g = world().Instantiate(effect, transform().position(), Quat(1, 0, 0, 0));
    if (g) world().Destroy(g, kEffectLifetime);
}

void PlayerHealth::SetControllerEnabled(bool enabled) {
    if (PlayerController* pc = playerController.Get()) pc->SetEnabled(enabled);
}

void PlayerHealth::Inspect(PropertyVisitor& v) {
    v("maxHealth", maxHealth);
    v("currentHealth", currentHealth);
    // The visitor gets a copy, so writing to it does not change isDead_.
    bool dead = isDead_;
    v("isDead", dead);
}

}  // namespace sky
