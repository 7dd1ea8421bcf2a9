#pragma once
#include "app/autoplay/PolicyStep.h"
#include "app/autoplay/steps/Patience.h"
#include "app/autoplay/steps/SeededWish.h"
#include "platform/core/Object.h"

namespace sky {

class LuckSpinManager;

// Spins the luck wheel when a spin is to be had (no cooldown; it costs the
// advertisement the advertisement step then answers) and a seeded wish says so:
// the HUD's wheel button, SPIN, the wheel turns, the reward lands, close. The wheel's
// panel met open is answered here too: spin once if it may, close otherwise.
class WheelStep : public PolicyStep {
public:
    float spinChance = 0.5f;        // asked again every askEverySeconds while a spin is free
    double askEverySeconds = 60;

    const char* name() const override { return "wheel"; }
    bool Wants(PlayContext& c) override;
    void Act(PlayContext& c) override;
    void OnRelaunch() override;

    int spins() const { return spins_; }

private:
    LuckSpinManager* Wheel(PlayContext& c);
    bool Wished(PlayContext& c, LuckSpinManager& wheel);
    void Answer(PlayContext& c, LuckSpinManager& wheel);

    Ref<LuckSpinManager> wheel_;
    bool searched_ = false;
    SeededWish wish_;
    bool spunThisOpening_ = false;
    uint64_t opening_ = 0;
    int spins_ = 0;
    Patience patience_;
};

}  // namespace sky
