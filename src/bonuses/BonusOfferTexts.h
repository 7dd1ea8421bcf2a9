#pragma once
#include <string>

#include "monetization/AnalyticsManager.h"

// The words of the offer bonuses: the package on the offer object, the question of
// its panel and, for the advertisement kind, the placement it reports.
namespace sky::offertext {

// "+ {wins} wins\n + {jumps} jumps\n Finish city\n Open portal" for both; else "+ {n}"
// with the jumps, else the wins, else the height in metres; empty for an empty package.
std::string Package(int jumps, int wins, float heightMetres);
// The rewarded kind's question ("... for viewing ads?"); empty for an empty package.
std::string AdQuestion(int jumps, int wins, float heightMetres);
// The purchase kind's question ("Do you want to buy ..."); empty without jumps or wins.
std::string PurchaseQuestion(int jumps, int wins);
// No jumps: height, else wins; jumps: jumps, or jumps plus wins.
const AdPlacement& Placement(int jumps, int wins, float heightMetres);

}  // namespace sky::offertext
