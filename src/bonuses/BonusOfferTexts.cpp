/*
 * Turns the contents of an offer into its wording and its advertisement placement. The functions
 * work from their arguments alone, and an amount of zero or less counts as not offered.
 */
#include "bonuses/BonusOfferTexts.h"

#include "platform/text/Format.h"

namespace sky::offertext {

std::string Package(int jumps, int wins, float heightMetres) {
    // The pair must be tested first, since each single test below would also match it. Height is
    // used only when neither count is positive.
    if (wins > 0 && jumps > 0)
        return "+ " + std::to_string(wins) + " wins\n + " + std::to_string(jumps) + " jumps\n Finish city\n Open portal";
    if (jumps > 0) return "+ " + std::to_string(jumps);
    if (wins > 0) return "+ " + std::to_string(wins);
    if (heightMetres > 0) return "+ " + text::Shortest(heightMetres);
    return "";
}

std::string AdQuestion(int jumps, int wins, float heightMetres) {
    if (wins > 0 && jumps > 0)
        return "Do you want to add " + std::to_string(wins) + " wins + " + std::to_string(jumps) +
               " jumps\n to finish city and open portal for viewing ads?";
    if (jumps > 0) return "Do you want to add " + std::to_string(jumps) + " jumps for viewing ads?";
    if (wins > 0) return "Do you want to add " + std::to_string(wins) + " wins for viewing ads?";
    if (heightMetres > 0) return "Do you want to add " + text::Shortest(heightMetres) + "m height for viewing ads?";
    return "";
}

std::string PurchaseQuestion(int jumps, int wins) {
    if (wins > 0 && jumps > 0)
        return "Do you want to buy " + std::to_string(wins) + " wins + " + std::to_string(jumps) + " jumps?";
    if (jumps > 0) return "Do you want to buy " + std::to_string(jumps) + " jumps?";
    if (wins > 0) return "Do you want to buy " + std::to_string(wins) + " wins?";
    return "";
}

// Height is tested before wins here, unlike in the texts: 0 jumps, 3 wins and 5 m give the height
// placement. With jumps, height plays no part, and an empty package falls to the wins placement.
const AdPlacement& Placement(int jumps, int wins, float heightMetres) {
    if (jumps <= 0) return heightMetres > 0 ? ad_placement::kRevPackBonusHeight : ad_placement::kRevPackBonusWins;
    return wins > 0 ? ad_placement::kRevPackBonusJumpsPlusWins : ad_placement::kRevPackBonusJumps;
}

}  // namespace sky::offertext
