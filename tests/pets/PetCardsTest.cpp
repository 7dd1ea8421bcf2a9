/*
 * Checks the pure functions behind a pet card: which of five colours a multiplier or a rarity
 * selects, and the texts that go with them.
 */
#include <gtest/gtest.h>

#include "pets/PetCards.h"

namespace sky::test {
namespace {

// The multiplier is rounded down before it is banded, so 13.99 counts as 13 and stays in band 0
// while 14.7 counts as 14. Values below 1 share the last colour with those from 50 up.
TEST(PetCards, BackgroundBandsByTheMultiplierRoundedDown) {
    const Color c[5] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 0), Color(0, 1, 1)};
    struct Case {
        float multiplier;
        int band;
    } cases[] = {{0.5f, 4}, {0, 4}, {-3, 4}, {1, 0}, {13.99f, 0}, {14, 1}, {14.7f, 1}, {17.9f, 1}, {18, 2},
                 {21.5f, 2}, {22, 3}, {49.9f, 3}, {50, 4}};
    for (const Case& k : cases) EXPECT_EQ(petcards::BandColor(k.multiplier, c), c[k.band]) << k.multiplier;
}

// Rarity is matched exactly and not rounded: 2.5 is neither Rare nor Epic but Unknown, in white,
// like 0 and 6 on either side of the range.
TEST(PetCards, RarityNamesAndColours) {
    const Color c[5] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 0), Color(0, 1, 1)};
    const char* names[] = {"Common", "Rare", "Epic", "Legendary", "Mythical"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(petcards::RarityText(static_cast<float>(i + 1)), names[i]);
        EXPECT_EQ(petcards::RarityColor(static_cast<float>(i + 1), c), c[i]);
    }
    for (float odd : {2.5f, 0.0f, 6.0f}) {
        EXPECT_EQ(petcards::RarityText(odd), "Unknown");
        EXPECT_EQ(petcards::RarityColor(odd, c), Color::White());
    }
}

TEST(PetCards, SpeedTexts) {
    EXPECT_EQ(petcards::SpeedText(5), "+0.5m/s");
    EXPECT_EQ(petcards::SpeedText(2.5f), "+0.2.5m/s");
    EXPECT_EQ(petcards::SpeedText(45), "+0.45m/s");
}

}  // namespace
}  // namespace sky::test
