#pragma once
#include "bonuses/OfferBonus.h"

namespace sky {

// An offer in the world that sells a package of wins and jumps: accepting shows the
// shop panel for 2 s of real time, then grants the package.
class InAppBonus : public OfferBonus<InAppBonus> {
public:
    Ref<GameObject> shopOverlay;  // shown while the purchase runs
    int inappJumpBonus = 0;
    int inappWinBonus = 0;

    static constexpr double kPurchaseSeconds = 2;  // real time

    void Inspect(PropertyVisitor& v) override;

protected:
    GameObject* Overlay() const override { return shopOverlay.Get(); }
    std::string PackageText() const override;
    std::string QuestionText() const override;
    void Accept() override;

private:
    Routine PurchaseRoutine();
};

}  // namespace sky
