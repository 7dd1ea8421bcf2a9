#pragma once
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {

class ParticleSystem;

// The wind around the player in the special mode: three effects, played together.
class PlayerSFX : public Component, public SingleInstance<PlayerSFX> {
public:
    Ref<ParticleSystem> windParticleEffect0;
    Ref<ParticleSystem> windParticleEffect1;
    Ref<ParticleSystem> windParticleEffect2;

    void EnableSpecialModeEffects();
    void DisableSpecialModeEffects();
    bool areEffectsPlaying() const;

    void Awake() override;
};

}  // namespace sky
