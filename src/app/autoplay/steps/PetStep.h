#pragma once
#include <vector>

#include "app/autoplay/PolicyStep.h"
#include "app/autoplay/steps/Patience.h"
#include "app/autoplay/steps/Errand.h"
#include "platform/core/Object.h"

namespace sky {

class PetSpawnShop;

// Buys pets now and then: with the wins for a gacha machine's draw, and a seeded wish
// to spend them so, walks into the machine and draws one. The machine's screen met on
// the way elsewhere is answered here too: draw when affordable and wished for, the
// free draw (an advertisement) now and then, exit otherwise.
class PetStep : public PolicyStep {
public:
    float buyChance = 0.5f;        // asked again whenever the wins change
    float freeDrawChance = 0.3f;

    const char* name() const override { return "pets"; }
    bool Wants(PlayContext& c) override;
    void Act(PlayContext& c) override;
    void OnRelaunch() override;

private:
    void Find(PlayContext& c);
    PetSpawnShop* ShownShop(PlayContext& c);
    PetSpawnShop* Wished(PlayContext& c);
    void Answer(PlayContext& c, PetSpawnShop& shop);

    std::vector<Ref<PetSpawnShop>> shops_;
    bool searched_ = false;
    int decidedAtWins_ = -1;
    bool wish_ = false;
    Ref<PetSpawnShop> target_;
    Errand errand_{40, 90};
    Patience patience_;
};

}  // namespace sky
