#pragma once
#include <string>
#include <vector>

#include "app/autoplay/PolicyStep.h"
#include "app/autoplay/steps/Patience.h"
#include "app/autoplay/steps/Errand.h"
#include "platform/core/Object.h"

namespace sky {

class PetController;
class PetShopManager;

// Shops at the pet stall: with the wins for a pet not owned yet, and a seeded wish to
// spend them so, walks into the stall, buys one of the pets the wins pay for (a seeded
// pick among the cards on screen), perhaps another, and closes the screen. The
// stall's screen met on the way elsewhere is answered here too.
class ShopStep : public PolicyStep {
public:
    float buyChance = 0.4f;      // asked again whenever the wins change
    float buyAgainChance = 0.5f;  // one more pet in the same visit

    const char* name() const override { return "shop"; }
    bool Wants(PlayContext& c) override;
    void Act(PlayContext& c) override;
    void OnRelaunch() override;

    int bought() const { return bought_; }

private:
    void Find(PlayContext& c);
    PetShopManager* Open();
    // The cheapest pet not owned, or null.
    PetController* Cheapest() const;
    bool Wished(PlayContext& c);
    void Answer(PlayContext& c, PetShopManager& shop);
    // The listed buy buttons of the pets the wins pay for.
    std::vector<std::string> Affordable(PlayContext& c, PetShopManager& shop);

    std::vector<Ref<PetShopManager>> shops_;
    std::vector<Ref<PetController>> pets_;
    bool searched_ = false;
    int decidedAtWins_ = -1;
    bool wish_ = false;
    int boughtThisVisit_ = 0;
    int bought_ = 0;
    Errand errand_{40, 90};
    Patience patience_;
};

}  // namespace sky
