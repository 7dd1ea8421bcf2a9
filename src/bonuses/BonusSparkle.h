#pragma once
#include "platform/core/Component.h"

namespace sky {

class ParticleSystem;

// Switches a glitter effect on and off (an open portal, a save cube).
class BonusSparkle : public Component {
public:
    Ref<ParticleSystem> sparkleEffect;
    bool isActivated = false;

    void ActivateSparkle();
    void DeactivateSparkle();

    void Start() override;
    void Inspect(PropertyVisitor& v) override;
};

}  // namespace sky
