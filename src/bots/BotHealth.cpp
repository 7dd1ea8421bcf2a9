/*
 * Keeps a bot's health and carries out its death. Contact callbacks go through ContactHit, which
 * applies the cooldown and hands the damage to TakeDamage; other code may call TakeDamage directly
 * and skips the cooldown. Each change raises OnHealthChanged and refreshes the label, and a hit
 * that brings health to zero or below runs Die. Die switches off movement, starts the effects,
 * raises OnBotDeath and schedules the removal of the object.
 */
#include "bots/BotHealth.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "audio/AudioManager.h"
#include "bots/BotAnimator.h"
#include "bots/BotController.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/render/TextLabel3D.h"
#include "platform/text/Format.h"
#include "player/PlayerAnimator.h"
#include "progression/GameWinController.h"

namespace sky {
namespace {
constexpr double kEffectLifetime = 2;  // s
constexpr double kCorpseDelay = 2;     // s between death and removal
constexpr double kAttackPoseSeconds = 0.5;

std::string Lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold in non-ASCII names.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

void BotHealth::FindParts() {
    botController = GetComponent<BotController>();
    navAgent = GetComponent<NavMeshAgent>();
    capsuleController = GetComponent<CharacterController>();
    botAnimator = GetComponent<BotAnimator>();
}

void BotHealth::Start() {
    FindParts();
    currentHealth = maxHealth;
    UpdateLabel();
    if (!damageOnPlayerContact) return;
    GameObject* trigger = contactDamageTrigger.Get();
    if (!trigger) return;
    // Contact damage arrives through the OnTrigger callbacks, so the volume is made a trigger here
    // whatever the scene set.
    if (Collider* c = trigger->GetComponent<Collider>())
        c->isTrigger = true;
    else
        Log::Warning(gameObject().name + ": На объекте " + trigger->name + " нет коллайдера!");
}

void BotHealth::UpdateLabel() {
    // Halves round to the even number: 2.5 shows as 2 and 3.5 as 4. A living bot with 0.4 health
    // therefore shows 0.
    if (TextLabel3D* label = healthText.Get()) label->text = std::to_string(text::RoundHalfEvenToInt(currentHealth));
}

float BotHealth::GetHealthPercentage() const { return maxHealth > 0 ? currentHealth / maxHealth : 0.0f; }

// Enter and stay callbacks both land here, so a player who remains in the volume hits again each
// time the cooldown has run out. With the default values a hit costs 100 * 5 / 100 = 5 health, so
// twenty of them kill a full bot.
void BotHealth::ContactHit(Collider& other) {
    if (!contactDamageTrigger || !other.gameObject().CompareTag("Player")) return;
    if (!damageOnPlayerContact) return;
    const double now = world().time.time;
    if (now - lastContactDamageTime < contactDamageCooldown) return;
    TakeDamage(HitDamage());
    lastContactDamageTime = now;
    GameObject* player = world().FindWithTag("Player");
    if (PlayerAnimator* pose = player ? player->GetComponentInChildren<PlayerAnimator>() : nullptr) {
        pose->SetAttack(true);
        StartRoutine(ReleaseAttackPose());
    }
}

Routine BotHealth::ReleaseAttackPose() {
    co_await WaitSeconds(kAttackPoseSeconds);
    // The player is looked up again after the wait rather than kept as a pointer, since it may
    // have been destroyed or replaced meanwhile.
    GameObject* player = world().FindWithTag("Player");
    if (PlayerAnimator* pose = player ? player->GetComponentInChildren<PlayerAnimator>() : nullptr)
        pose->SetAttack(false);
}

bool BotHealth::TakeDamage(float damage) {
    if (isDead_) return false;
    currentHealth -= damage;
    // Listeners are told before the clamp and before Die: with 3 health left, a hit of 5 sends
    // them -2, and only then does the field become 0. They must clamp the value themselves.
    OnHealthChanged.Invoke(currentHealth);
    if (damageEffectPrefab) {
        GameObject* fx = world().Instantiate(damageEffectPrefab, transform().position() + Vec3(0, 1, 0), Quat(1, 0, 0, 0));
        if (fx) world().Destroy(fx, kEffectLifetime);
    }
    if (currentHealth > 0) {
        UpdateLabel();
        return false;
    }
    currentHealth = 0;
    UpdateLabel();
    Die();
    return true;
}

void BotHealth::Heal(float amount) {
    if (isDead_) return;
    // Capped at the maximum: 95 + 10 gives 100 when maxHealth is 100. Listeners get the capped
    // value.
    currentHealth = std::min(currentHealth + amount, maxHealth);
    OnHealthChanged.Invoke(currentHealth);
    UpdateLabel();
}

void BotHealth::RestoreFullHealth() {
    currentHealth = maxHealth;
    OnHealthChanged.Invoke(currentHealth);
    UpdateLabel();
    if (!isDead_) return;
    isDead_ = false;
    if (NavMeshAgent* agent = navAgent.Get()) agent->SetEnabled(true);
    if (CharacterController* cc = capsuleController.Get()) cc->SetEnabled(true);
    if (BotAnimator* a = botAnimator.Get()) a->ResetAnimations();
}

void BotHealth::Die() {
    if (!navAgent && !capsuleController && !botAnimator) FindParts();  // killed before its first frame
    isDead_ = true;
    // The agent is told to stop while it is still enabled and only then switched off; one that is
    // already disabled is not touched.
    if (NavMeshAgent* agent = navAgent.Get(); agent && agent->enabled()) {
        agent->SetIsStopped(true);
        agent->SetEnabled(false);
    }
    if (CharacterController* cc = capsuleController.Get()) cc->SetEnabled(false);
    if (BotAnimator* a = botAnimator.Get()) a->SetDead(true);
    if (deathEffectPrefab) {
        GameObject* fx = world().Instantiate(deathEffectPrefab, transform().position() + Vec3(0, 1.4f, 0),
                                             Quat(1, 0, 0, 0), &gameObject());
        if (fx) world().Destroy(fx, kEffectLifetime);
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayCommonSound("BotDeath");
    const std::string& name = gameObject().name;
    // A boss is recognised by its object's name alone, in either case: "BigBoss_2" counts.
    // Renaming such an object changes whether its death ends the location.
    if (Lower(name).find("boss") != std::string::npos) {
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->LogBossDefeated(name, 0);
        if (GameWinController* win = GameWinController::Instance()) win->ShowWinUI();
    }
    OnBotDeath.Invoke();
    // Removal comes last and is delayed, so the listeners above still see the object and the death
    // pose has time to play.
    world().Destroy(&gameObject(), kCorpseDelay);
}

void BotHealth::Inspect(PropertyVisitor& v) {
    v("maxHealth", maxHealth);
    v("currentHealth", currentHealth);
    v("isDead", isDead_);
}

}  // namespace sky
