/*
 * Plays or stops a particle effect and remembers the state in isActivated, so repeated calls in
 * the same state do nothing.
 */
#include "bonuses/BonusSparkle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/particles/ParticleSystem.h"

namespace sky {

void BonusSparkle::Start() {
    ParticleSystem* effect = sparkleEffect.Get();
    if (!effect) {
        Log::Error("BonusSparkle: ParticleSystem не назначен на " + gameObject().name);
        return;
    }
    // ActivateSparkle may have been called before Start; the effect it started must then keep
    // playing.
    if (!isActivated) effect->Stop();
}

void BonusSparkle::ActivateSparkle() {
    if (isActivated) return;
    if (ParticleSystem* effect = sparkleEffect.Get()) effect->Play();
    // The state changes even when no effect is assigned.
    isActivated = true;
}

void BonusSparkle::DeactivateSparkle() {
    if (!isActivated) return;
    if (ParticleSystem* effect = sparkleEffect.Get()) effect->Stop();
    isActivated = false;
}

void BonusSparkle::Inspect(PropertyVisitor& v) { v("isActivated", isActivated); }

}  // namespace sky
