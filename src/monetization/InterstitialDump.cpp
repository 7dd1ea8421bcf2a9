/*
 * Writes the interstitial manager's countdown, cooldown and request counters as ordered JSON for a
 * dump, or a JSON null when no manager exists. It only reads state.
 */
#include "monetization/InterstitialDump.h"

#include "monetization/InterstitialAdsManager.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"

namespace sky {
namespace {
// Going through the shortest text avoids float noise: 0.1f widened directly would print as
// 0.10000000149011612, this way as 0.1.
double Num(float f) { return std::stod(text::Shortest(f)); }
}  // namespace

nlohmann::ordered_json InterstitialDumpSection(World&) {
    const InterstitialAdsManager* p = InterstitialAdsManager::Instance();
    if (!p) return nullptr;
    nlohmann::ordered_json out;
    const Text* label = p->countdownText.Get();
    // The label keeps its last text after a countdown, so it is reported only while one is active
    // and is null otherwise.
    out["countdown"] = {{"active", p->isCountingDown},
                        {"remaining", Num(p->countdownRemaining)},
                        {"text", p->isCountingDown && label ? nlohmann::ordered_json(label->text) : nullptr}};
    out["cooldown"] = {{"seconds", Num(p->interstitialCooldown)},
                       {"remaining", Num(p->GetTimeUntilNextAd())},
                       {"lastInterstitialTime", Num(p->lastInterstitialTime)},
                       {"canShow", p->CanShowInterstitial()}};
    out["isPlayerInAdZone"] = p->isPlayerInAdZone;
    out["isShowingAd"] = p->isShowingAd;
    out["requests"] = p->requests;
    out["givenUp"] = p->givenUp;
    return out;
}

}  // namespace sky
