/*
 * The nickname generator and the rebirth count of BotController are made predictable by scripting
 * the random source. For a nickname, the first scripted value selects one of eleven patterns and
 * the following ones select the words, in the order the generator draws them. A change in that
 * order, in the number of patterns or in the size of a list therefore changes what a script means,
 * which is why word positions are looked up from the bot's own lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots/BotController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

// The scripted value that makes Random::Range(0, n) return k.
float Pick(int k, int n) { return (static_cast<float>(k) + 0.5f) / static_cast<float>(n); }

// Gives the position of the first match. A missing word marks the test as failed but still returns
// 0, so the script that follows stays within the list.
int IndexOf(const std::vector<std::string>& list, const std::string& s) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == s) return static_cast<int>(i);
    ADD_FAILURE() << s << " is not in the list";
    return 0;
}

class BotNameTest : public ::testing::Test {
protected:
    TestWorld tw;
    BotController* bot = nullptr;
    BotNameTest() { bot = tw->CreateObject("Bot")->AddComponent<BotController>(); }

    // Scripts the pattern and the pieces (list, word) in draw order.
    void Script(int pattern, const std::vector<std::pair<const std::vector<std::string>*, std::string>>& pieces) {
        // Pattern 3 becomes 3.5 / 11, about 0.318, the middle of its slot, so rounding cannot push
        // the draw into a neighbour. Later calls append to the script, hence the pattern must go
        // in first.
        tw->random.Script({Pick(pattern, 11)});
        for (const auto& [list, word] : pieces) tw->random.Script({Pick(IndexOf(*list, word), static_cast<int>(list->size()))});
    }
};

// The pieces stand in draw order, and the number of each selects its list.
struct NameCase {
    int pattern;
    std::vector<std::pair<int, std::string>> pieces;  // 0 first, 1 last, 2 part, 3 number
    std::string expected;
};

class BotNamePatterns : public BotNameTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(BotNamePatterns, BuildsTheNickname) {
    const NameCase& c = GetParam();
    // The order of this array gives the piece numbers 0 to 3 their meaning, so both must change
    // together.
    const std::vector<std::string>* lists[] = {&bot->firstNames, &bot->lastNames, &bot->nicknameParts, &bot->coolNumbers};
    std::vector<std::pair<const std::vector<std::string>*, std::string>> pieces;
    for (const auto& [which, word] : c.pieces) pieces.emplace_back(lists[which], word);
    Script(c.pattern, pieces);
    EXPECT_EQ(bot->GenerateRandomName(), c.expected);
}

// Patterns 3, 6 and 8 join their words with a space. Pattern 4 draws twice from one list and may
// get the same word both times.
INSTANTIATE_TEST_SUITE_P(
    Patterns, BotNamePatterns,
    ::testing::Values(NameCase{0, {{0, "Alex"}, {3, "007"}}, "Alex007"},
                      NameCase{1, {{1, "Ivanov"}, {3, "00"}}, "Ivanov00"},
                      NameCase{2, {{2, "Ninja"}, {3, "1337"}}, "Ninja1337"},
                      NameCase{3, {{0, "Kate"}, {1, "Smith"}}, "Kate Smith"},
                      NameCase{4, {{2, "Dark"}, {2, "Dark"}}, "DarkDark"},
                      NameCase{5, {{0, "Vladimir"}, {2, "Assassin"}, {3, "1337"}}, "VladimirAssassin"},  // 20 cut to 16
                      NameCase{6, {{2, "Storm"}, {1, "Lee"}}, "Storm Lee"},
                      NameCase{7, {{2, "Epic"}, {0, "Tom"}, {3, "99"}}, "EpicTom99"},
                      NameCase{8, {{0, "Wei"}, {1, "Chen"}}, "Wei Chen"},
                      NameCase{9, {{0, "Julia"}}, "Julia"},
                      NameCase{10, {{1, "Elite"}}, "Elite"}));

class BotNameVocabulary : public BotNameTest, public ::testing::WithParamInterface<int> {};

// One empty list spoils every pattern, even those that never use it: pattern 9 needs a first name
// alone, yet falls back when the numbers are missing.
TEST_P(BotNameVocabulary, AnEmptyListGivesTheFallbackName) {
    std::vector<std::string>* lists[] = {&bot->firstNames, &bot->lastNames, &bot->nicknameParts, &bot->coolNumbers};
    lists[GetParam()]->clear();
    for (int pattern = 0; pattern < 11; ++pattern) {
        // Three spare draws cover the longest patterns, which take three pieces.
        tw->random.Script({Pick(pattern, 11), 0.5f, 0.5f, 0.5f});
        EXPECT_EQ(bot->GenerateRandomName(), "Bot123") << "pattern " << pattern;
        // Unused draws would otherwise be taken as the next round's pattern.
        tw->random.ClearScript();
    }
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "BotController: Списки для генерации никнеймов пусты."));
}

INSTANTIATE_TEST_SUITE_P(Lists, BotNameVocabulary, ::testing::Values(0, 1, 2, 3));

TEST_F(BotNameTest, TheDefaultVocabularyHasItsFullSize) {
    EXPECT_EQ(bot->firstNames.size(), 57u);
    EXPECT_EQ(bot->lastNames.size(), 44u);
    EXPECT_EQ(bot->nicknameParts.size(), 40u);
    EXPECT_EQ(bot->coolNumbers.size(), 40u);
    // The numbers are kept as text, so leading zeros survive.
    EXPECT_EQ(bot->coolNumbers[3], "007");
}

TEST_F(BotNameTest, WithoutANameLabelTheBotHasNoNickname) {
    tw.Step();
    EXPECT_TRUE(bot->randomName.empty());
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "botNameText"));
}

// Pairs such as 7.9 and 8.1, or 43.9 and 44.1, sit close on both sides of a limit, where the count
// drops by one.
struct RebirthCase {
    float r;  // of 0..100
    int expected;
};
class BotRebirths : public ::testing::TestWithParam<RebirthCase> {};

TEST_P(BotRebirths, DrawnOnceBeforeTheFirstFrame) {
    TestWorld tw;
    BotController* bot = tw->CreateObject("Bot")->AddComponent<BotController>();
    // Scripted before the step, because the bot draws its count during its first frame. With a
    // single value in the script, that draw has to be the first one it makes.
    tw->random.Script({GetParam().r / 100.0f});
    tw.Step();
    EXPECT_EQ(bot->rebirthCount, GetParam().expected) << "r = " << GetParam().r;
}

INSTANTIATE_TEST_SUITE_P(Table, BotRebirths,
                         ::testing::Values(RebirthCase{0.5f, 7}, RebirthCase{1.5f, 6}, RebirthCase{7.9f, 5},
                                           RebirthCase{8.1f, 4}, RebirthCase{20, 3}, RebirthCase{43.9f, 2},
                                           RebirthCase{44.1f, 1}, RebirthCase{74.1f, 0}, RebirthCase{100, 0}));

}  // namespace
}  // namespace sky::test
