/*
 * Runs the offer that pays out for a watched advertisement. Accept logs the choice and starts
 * ShowRewardedAdRoutine, which copies the package and passes two callbacks to the ads manager.
 * Whichever callback runs first settles the request: success grants the package, failure grants
 * nothing, and both bring the main canvas and the controls back.
 */
#include "bonuses/BonusReward.h"

#include <memory>
#include <utility>

#include "audio/AudioManager.h"
#include "bonuses/BonusOfferTexts.h"
#include "bonuses/OfferBonus.inl"
#include "core/GameManager.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/Inspect.h"

namespace sky {
namespace {

// A copy of the reward by value, so a callback can grant it without reading the offer. It is
// filled by position with wins first, while the offertext and analytics calls take jumps first;
// keep the two orders apart.
struct Package {
    int wins, jumps;
    float heightUnits;
};

// Parts that are zero or negative are skipped, so a package may hold just one kind of bonus.
// Without a GameManager nothing is granted.
void Grant(const Package& p) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (p.wins > 0) gm->ApplyWinBonus(p.wins);
    if (p.jumps > 0) gm->ApplyJumpBonus(p.jumps);
    if (p.heightUnits > 0) gm->ApplyHeightBonus(p.heightUnits);
}

}  // namespace

// The member bodies come from OfferBonus.inl; this line instantiates them for BonusReward in this
// unit.
template class OfferBonus<BonusReward>;

std::string BonusReward::PackageText() const {
    return offertext::Package(rewardJumpBonus, rewardWinBonus, rewardHeightBonusInMeters);
}

std::string BonusReward::QuestionText() const {
    return offertext::AdQuestion(rewardJumpBonus, rewardWinBonus, rewardHeightBonusInMeters);
}

void BonusReward::OnDeclined() {
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogBonusReward(rewardJumpBonus, rewardWinBonus, false);
}

// Logs that the offer was accepted, before any advertisement is shown. How the showing ended is
// logged apart, by LogAdOutcome in the callbacks.
void BonusReward::Accept() {
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogBonusReward(rewardJumpBonus, rewardWinBonus, true);
    StartRoutine(ShowRewardedAdRoutine());
}

Routine BonusReward::ShowRewardedAdRoutine() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        Log::Error("BonusReward: AdsManager не найден!");
        co_return;
    }
    const AdPlacement& placement = offertext::Placement(rewardJumpBonus, rewardWinBonus, rewardHeightBonusInMeters);
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdRequested(placement);
    // The actions may run after this offer is gone: they hold the package, not the offer.
    // One outcome per request: the failure may be reported twice, after a reward too.
    const Package package{rewardWinBonus, rewardJumpBonus, rewardHeightBonus()};
    // Shared by pointer because each lambda holds its own copy of its captures: a plain bool would
    // let both run.
    auto handled = std::make_shared<bool>(false);
    Ref<GameObject> hud = mainGameCanvas;
    const AdPlacement* where = &placement;  // one of the fixed placements
    Ref<BonusReward> self(this);
    // Captures no this, so only static or free helpers can be called in here. The flag is set
    // before the other work, so a repeated report during that work finds it already set.
    auto onComplete = [handled, package, hud, where, self] {
        if (*handled) return;
        *handled = true;
        if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdOutcome(*where, true);
        if (auto* audio = AudioManager::Instance()) audio->PlayUISound("RewardBonus");
        SetVisible(hud, true);
        Grant(package);
        ReleaseFlagOf(self);
        GiveControlsBack();
    };
    auto onFail = [handled, hud, where, self] {
        if (*handled) return;
        *handled = true;
        Log::Error("BonusReward: Ошибка показа рекламы (failed)");
        if (auto* analytics = AnalyticsManager::Instance()) analytics->LogAdOutcome(*where, false);
        GiveControlsBack();
        SetVisible(hud, true);
        ReleaseFlagOf(self);
    };
    // Built before the co_await: temporaries inside a co_await expression are not safe
    // with our compiler.
    Routine show = ads->ShowRewardedAd(std::move(onComplete), std::move(onFail));
    co_await std::move(show);
}

void BonusReward::Inspect(PropertyVisitor& v) {
    v("rewardJumpBonus", rewardJumpBonus);
    v("rewardWinBonus", rewardWinBonus);
    v("rewardHeightBonusInMeters", rewardHeightBonusInMeters);
    v("isActive", IsActive());
}

}  // namespace sky
