#pragma once
#include "bonuses/OfferBonus.h"

namespace sky {

// An offer in the world that grants a package of wins, jumps or height for watching
// a rewarded advertisement.
class BonusReward : public OfferBonus<BonusReward> {
public:
    Ref<GameObject> adOverlay;  // hidden before the first frame
    int rewardJumpBonus = 0;
    int rewardWinBonus = 0;
    float rewardHeightBonusInMeters = 0;  // displayed metres

    // Height units of the package: metres x 100.
    float rewardHeightBonus() const { return rewardHeightBonusInMeters * 100.0f; }

    void Inspect(PropertyVisitor& v) override;

protected:
    GameObject* Overlay() const override { return adOverlay.Get(); }
    std::string PackageText() const override;
    std::string QuestionText() const override;
    void OnDeclined() override;
    void Accept() override;

private:
    Routine ShowRewardedAdRoutine();
};

}  // namespace sky
