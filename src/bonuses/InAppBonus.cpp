/*
 * Runs the purchase offer: Accept starts a routine that shows the shop panel, waits, hides it
 * again and grants the wins and jumps. It then releases the offer's flag and gives the controls
 * back.
 */
#include "bonuses/InAppBonus.h"

#include "bonuses/BonusOfferTexts.h"
#include "bonuses/OfferBonus.inl"
#include "core/GameManager.h"
#include "platform/core/Inspect.h"

namespace sky {

template class OfferBonus<InAppBonus>;

// The last argument is the height part, which this package does not have.
std::string InAppBonus::PackageText() const { return offertext::Package(inappJumpBonus, inappWinBonus, 0); }

std::string InAppBonus::QuestionText() const { return offertext::PurchaseQuestion(inappJumpBonus, inappWinBonus); }

void InAppBonus::Accept() { StartRoutine(PurchaseRoutine()); }

Routine InAppBonus::PurchaseRoutine() {
    SetVisible(shopOverlay, true);
    co_await WaitRealSeconds(kPurchaseSeconds);
    SetVisible(shopOverlay, false);
    SetVisible(mainGameCanvas, true);
    if (GameManager* gm = GameManager::Instance()) {
        // The amounts are read after the wait, so a change made to them meanwhile is what gets
        // granted.
        if (inappWinBonus > 0) gm->ApplyWinBonus(inappWinBonus);
        if (inappJumpBonus > 0) gm->ApplyJumpBonus(inappJumpBonus);
    }
    ReleaseFlagOf(Ref<InAppBonus>(this));
    GiveControlsBack();
}

void InAppBonus::Inspect(PropertyVisitor& v) {
    v("inappJumpBonus", inappJumpBonus);
    v("inappWinBonus", inappWinBonus);
    v("isActive", IsActive());
}

}  // namespace sky
