/*
 * Switches the three wind effects as one group, skipping unassigned references. Awake stops them,
 * so the wind stays off until EnableSpecialModeEffects is called.
 */
#include "player/PlayerSFX.h"

#include "platform/particles/ParticleSystem.h"

namespace sky {

void PlayerSFX::Awake() {
    // An object that fails to register leaves its effects untouched.
    if (!RegisterInstance()) return;
    DisableSpecialModeEffects();
}

void PlayerSFX::EnableSpecialModeEffects() {
    for (auto* effect : {&windParticleEffect0, &windParticleEffect1, &windParticleEffect2})
        if (ParticleSystem* ps = effect->Get()) ps->Play();
}

void PlayerSFX::DisableSpecialModeEffects() {
    for (auto* effect : {&windParticleEffect0, &windParticleEffect1, &windParticleEffect2})
        if (ParticleSystem* ps = effect->Get()) ps->Stop();
}

// One playing effect is enough for true.
bool PlayerSFX::areEffectsPlaying() const {
    for (auto* effect : {&windParticleEffect0, &windParticleEffect1, &windParticleEffect2})
        if (const ParticleSystem* ps = effect->Get(); ps && ps->isPlaying()) return true;
    return false;
}

}  // namespace sky
