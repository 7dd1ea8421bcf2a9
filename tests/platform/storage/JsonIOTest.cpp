/*
 * Checks the JSON helpers from both ends: floats must survive dump and parse bit for bit, bad text
 * must fail with a reason instead of throwing, and typed reads must keep the caller's default on a
 * mismatch. The float tests send a value through dump, parse and read, then compare bit patterns.
 * The scalar read tests share one parsed document, Sample, and one routine, Check, which captures
 * the log around a single read and expects silence on success and one warning on failure.
 */
#include "platform/storage/JsonIO.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "platform/core/Log.h"

using sky::Json;
using sky::LogLevel;

namespace {

// Comparing bits instead of values tells -0.0 from 0.0, which are equal as floats.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Writes {"v": f}, parses it and reads it back as a float.
float RoundTrip(float f, std::string* text = nullptr) {
    Json j = Json::object();
    j["v"] = sky::JsonFloat(f);
    std::string dumped = sky::DumpCompact(j);
    if (text) *text = dumped;
    Json back;
    std::string error;
    EXPECT_TRUE(sky::TryParse(dumped, back, error)) << error;
    // Starts as NaN so that a failed read cannot pass by accident: the bits of a NaN match none of
    // the finite values tested.
    float out = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(sky::ReadFloat(back, "v", out, "Test"));
    return out;
}

}  // namespace

struct FloatCase {
    float value;
    const char* text;  // expected dump, or null to check only the round trip
};

// GoogleTest finds this overload through the argument's type and uses it to show a failing
// parameter, which would otherwise be printed as raw bytes.
void PrintTo(const FloatCase& c, std::ostream* os) { *os << sky::DumpCompact(sky::JsonFloat(c.value)); }

class JsonFloatRoundTrip : public ::testing::TestWithParam<FloatCase> {};

TEST_P(JsonFloatRoundTrip, ComesBackBitForBitInShortestForm) {
    std::string text;
    float back = RoundTrip(GetParam().value, &text);
    EXPECT_EQ(Bits(back), Bits(GetParam().value)) << text;
    // A null text skips this check, as for 1e10f, where only the value has to survive and the
    // spelling is left open.
    if (GetParam().text) {
        EXPECT_EQ(text, std::string("{\"v\":") + GetParam().text + "}");
    }
}

// Whole values such as 1.0f are expected without a decimal point, but -0.0f must keep its own: an
// integer has no negative zero, so "-0" read as an integer would lose the sign bit.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonFloatRoundTrip,
    ::testing::Values(FloatCase{0.1f, "0.1"}, FloatCase{1.0f, "1"}, FloatCase{3.4028235e38f, "3.4028235e+38"},
                      FloatCase{-3.4028235e38f, "-3.4028235e+38"}, FloatCase{1e-7f, "1e-07"},
                      FloatCase{0.0f, "0"}, FloatCase{-0.0f, "-0.0"}, FloatCase{-2.5f, "-2.5"},
                      FloatCase{100.0f, "100"}, FloatCase{0.3f, "0.3"}, FloatCase{1e-4f, "0.0001"},
                      FloatCase{16777216.0f, "16777216"}, FloatCase{123456.79f, "123456.79"},
                      FloatCase{std::numeric_limits<float>::min(), "1.1754944e-38"},
                      FloatCase{std::numeric_limits<float>::denorm_min(), "1e-45"},
                      FloatCase{0.16f, "0.16"}, FloatCase{-6.0206f, "-6.0206"}, FloatCase{1e10f, nullptr},
                      FloatCase{2e20f, nullptr},
                      // Its shortest digits round to a neighbour when read as a double first.
                      FloatCase{std::bit_cast<float>(0x15ae43fdu), nullptr},
                      FloatCase{std::bit_cast<float>(0x95ae43fdu), nullptr}));

TEST(JsonFloat, ManyRandomFloatsComeBackBitForBit) {
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    int checked = 0;
    for (int i = 0; i < 100000; ++i) {
        float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        // Random bits also form infinities and NaNs, which JSON cannot express. They take 1
        // pattern in 256, so about 390 of the 100000 are skipped.
        if (!std::isfinite(f)) continue;
        Json j = sky::JsonFloat(f);
        Json back;
        std::string error;
        ASSERT_TRUE(sky::TryParse(sky::DumpCompact(j), back, error));
        float out = 0;
        ASSERT_TRUE(sky::AsFloat(back, out));
        ASSERT_EQ(Bits(out), Bits(f)) << sky::DumpCompact(j);
        ++checked;
    }
    // Around 99600 finite values are expected. The bound guards against a loop that passes because
    // it skipped nearly everything.
    EXPECT_GT(checked, 95000);
}

// JSON has no number for infinity or NaN. Null keeps the document valid, and ReadFloat later
// refuses it and keeps the default, as the "nul" case below shows.
TEST(JsonFloat, NonFiniteBecomesNull) {
    EXPECT_TRUE(sky::JsonFloat(std::numeric_limits<float>::infinity()).is_null());
    EXPECT_TRUE(sky::JsonFloat(std::numeric_limits<float>::quiet_NaN()).is_null());
}

TEST(JsonDump, KeepsInsertionOrderCompactly) {
    Json j = Json::object();
    j["playerName"] = "Игрок";
    j["wins"] = 3;
    j["audioSettings"] = Json::object();
    j["audioSettings"]["musicVolume"] = sky::JsonFloat(1e-4f);
    j["unlockedMaps"] = Json::array({true, false});
    EXPECT_EQ(sky::DumpCompact(j),
              "{\"playerName\":\"Игрок\",\"wins\":3,\"audioSettings\":{\"musicVolume\":0.0001},"
              "\"unlockedMaps\":[true,false]}");
}

TEST(JsonDump, InvalidUtf8DoesNotThrow) {
    Json j = Json::object();
    // The byte 0xFF never occurs in valid UTF-8. The dump has to replace it with U+FFFD, the bytes
    // EF BF BD, so that one bad name does not stop the whole document from being written.
    j["name"] = std::string("bad\xff");
    std::string text;
    EXPECT_NO_THROW(text = sky::DumpCompact(j));
    EXPECT_EQ(text, "{\"name\":\"bad\xEF\xBF\xBD\"}");
}

class JsonBadText : public ::testing::TestWithParam<std::string> {};

TEST_P(JsonBadText, FailsWithAReasonAndNoThrow) {
    // The value starts non-empty to show that a failed parse leaves it as it was, neither cleared
    // nor half filled.
    Json out = Json::object({{"kept", 1}});
    std::string error;
    bool ok = true;
    EXPECT_NO_THROW(ok = sky::TryParse(GetParam(), out, error));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(out, Json::object({{"kept", 1}}));
}

// Covers blank input, text cut off midway, a trailing comma, a second document after the first,
// binary data and invalid UTF-8. The explicit lengths are needed where the literal holds zero
// bytes, because a string built from a plain literal stops at the first one.
INSTANTIATE_TEST_SUITE_P(Texts, JsonBadText,
                         ::testing::Values("", "   ", "{", "{\"wins\":1", "{\"wins\":1,\"playerName\":\"Pla",
                                           "[1,2,", "{\"a\":1,}", "{} {}", "nul", std::string("\0\0\0\0", 4),
                                           std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                                           std::string("{\"a\":\"\xff\xfe\"}"), std::string("\xff\xfe{}")));

TEST(JsonParse, AcceptsAWholeDocument) {
    Json out;
    // Starts non-empty so the test can see that a successful parse clears an old reason.
    std::string error = "stale";
    ASSERT_TRUE(sky::TryParse(" {\"a\":[1,2.5,\"x\"],\"b\":null} \n", out, error));
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(out["a"][1].get<double>(), 2.5);
}

// ---------------------------------------------------------------- tolerant reads

namespace {

// Parsed once on first use and then shared, so tests must not change it. Several keys sit on a
// limit: "big" is past the int range but fits a float, "huge" fits a double but not a float, and
// "tooSmall" is one below the smallest int. The keys "missing" and "nothing" must stay absent,
// because tests ask for them.
const Json& Sample() {
    static const Json j = Json::parse(R"({"int":5,"neg":-3,"whole":7.0,"frac":7.5,"big":3000000000,
        "huge":1e300,"float":2.5,"bool":true,"str":"x","nul":null,"arr":[1],"obj":{},"intMax":2147483647,
        "intMin":-2147483648,"tooSmall":-2147483649})");
    return j;
}

// The shape shared by the scalar readers: the document, the key, the value to fill and a tag that
// must show up in the warning.
template <class T>
using Reader = bool (*)(const Json&, std::string_view, T&, std::string_view);

// The expected value counts only when ok is true. For a failing row Check compares with its own
// fallback, so what the row holds there has no effect.
template <class T>
struct ReadCase {
    const char* key;
    bool ok;
    T expected;  // the value read, or the default kept
};

template <class T>
void Check(Reader<T> read, const ReadCase<T>& c, T fallback) {
    // A new sink for each case, so the entry counts below belong to this read alone.
    sky::CaptureSink log;
    T out = fallback;
    EXPECT_EQ(read(Sample(), c.key, out, "SaveTest"), c.ok) << c.key;
    EXPECT_EQ(out, c.ok ? c.expected : fallback) << c.key;
    if (c.ok) {
        EXPECT_TRUE(log.entries.empty()) << c.key;
    } else {
        ASSERT_EQ(log.entries.size(), 1u) << c.key;
        EXPECT_EQ(log.entries[0].level, LogLevel::Warning);
        EXPECT_NE(log.entries[0].line.find("SaveTest"), std::string::npos) << log.entries[0].line;
        // The quotes make the match exact: a message about "intMax" would not pass for "int".
        EXPECT_NE(log.entries[0].line.find(std::string("\"") + c.key + "\""), std::string::npos)
            << log.entries[0].line;
    }
}

}  // namespace

TEST(JsonRead, IntsAcceptWholeNumbersOnlyInRange) {
    // A whole number may be written with a fraction part: 7.0 reads as 7, while 7.5 is refused and
    // not cut to 7. The smallest int is spelled -2147483647 - 1 because 2147483648 by itself does
    // not fit an int.
    const ReadCase<int> cases[] = {
        {"int", true, 5},     {"neg", true, -3},     {"whole", true, 7},     {"intMax", true, 2147483647},
        {"intMin", true, -2147483647 - 1},          {"frac", false, 0},     {"big", false, 0},
        {"tooSmall", false, 0}, {"huge", false, 0}, {"str", false, 0},      {"bool", false, 0},
        {"nul", false, 0},    {"arr", false, 0},     {"missing", false, 0},
    };
    // No key in Sample holds 42, so finding it afterwards proves that the failed read left the
    // value alone.
    for (const auto& c : cases) Check<int>(sky::ReadInt, c, 42);
}

TEST(JsonRead, FloatsAcceptAnyNumberInFloatRange) {
    // Integers count as numbers here, so 3000000000, which ReadInt refuses, reads as 3e9f. 1e300
    // is above the largest float, about 3.4e38, and must be refused instead of becoming infinity.
    const ReadCase<float> cases[] = {
        {"float", true, 2.5f}, {"int", true, 5.0f},  {"big", true, 3e9f},   {"whole", true, 7.0f},
        {"huge", false, 0},    {"str", false, 0},    {"nul", false, 0},     {"obj", false, 0},
        {"missing", false, 0},
    };
    for (const auto& c : cases) Check<float>(sky::ReadFloat, c, 0.25f);
}

// Nothing is converted between types: the number 5 is neither true nor the text "5".
TEST(JsonRead, BoolsAndStringsWantTheirOwnType) {
    const ReadCase<bool> bools[] = {{"bool", true, true}, {"int", false, false}, {"str", false, false},
                                    {"nul", false, false}, {"missing", false, false}};
    for (const auto& c : bools) Check<bool>(sky::ReadBool, c, false);
    const ReadCase<std::string> strings[] = {{"str", true, "x"}, {"int", false, ""}, {"nul", false, ""},
                                             {"arr", false, ""}, {"missing", false, ""}};
    for (const auto& c : strings) Check<std::string>(sky::ReadString, c, "default");
}

TEST(JsonRead, ArraysAndObjects) {
    sky::CaptureSink log;
    const Json* found = nullptr;
    EXPECT_TRUE(sky::ReadArray(Sample(), "arr", found, "SaveTest"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->size(), 1u);
    // Cleared so that the null check after the next three reads shows that a failed read does not
    // set the pointer.
    found = nullptr;
    EXPECT_FALSE(sky::ReadArray(Sample(), "obj", found, "SaveTest"));
    EXPECT_FALSE(sky::ReadObject(Sample(), "arr", found, "SaveTest"));
    EXPECT_FALSE(sky::ReadObject(Sample(), "nothing", found, "SaveTest"));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(sky::ReadObject(Sample(), "obj", found, "SaveTest"));
    // Three of the five reads failed, and each must leave one entry with the tag.
    EXPECT_EQ(log.Count("SaveTest"), 3);
    // The quiet forms do not log.
    log.Clear();
    EXPECT_EQ(sky::FindObject(Sample(), "missing"), nullptr);
    EXPECT_EQ(sky::FindArray(Sample(), "obj"), nullptr);
    EXPECT_NE(sky::FindArray(Sample(), "arr"), nullptr);
    EXPECT_TRUE(log.entries.empty());
}

TEST(JsonRead, TypedArraysDefaultAMistypedElementAndLogItsIndex) {
    Json j = Json::parse(R"({"unlockedMaps":[true,"yes",false,null],"names":["a",1],"counts":[1,2.0,2.5]})");
    sky::CaptureSink log;
    // The old element must be replaced, not appended to: the result has four elements, one for
    // each in the array.
    std::vector<bool> maps = {true};
    ASSERT_TRUE(sky::ReadBoolArray(j, "unlockedMaps", maps, "SimpleCheckpoint"));
    // The string at index 1 and the null at index 3 become false in place, so the elements after
    // them keep their index.
    EXPECT_EQ(maps, (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "элемент 1 ключа \"unlockedMaps\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "элемент 3 ключа \"unlockedMaps\""));

    std::vector<std::string> names;
    ASSERT_TRUE(sky::ReadStringArray(j, "names", names, "Outfit"));
    EXPECT_EQ(names, (std::vector<std::string>{"a", ""}));
    std::vector<int> counts;
    ASSERT_TRUE(sky::ReadIntArray(j, "counts", counts, "Counts"));
    // 2.0 is accepted as the whole number 2, while 2.5 counts as mistyped and becomes 0.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 0}));

    // A missing array is treated differently from a bad element: the caller's whole vector stays
    // as it was.
    std::vector<bool> kept = {true, false};
    EXPECT_FALSE(sky::ReadBoolArray(j, "absent", kept, "SimpleCheckpoint"));
    EXPECT_EQ(kept, (std::vector<bool>{true, false}));
}

// An array or a null at the root has no keys to look up. Each read must still return false and
// name the wanted key in the log, hence two entries for two reads.
TEST(JsonRead, FromSomethingThatIsNotAnObjectLogsAndKeepsTheDefault) {
    sky::CaptureSink log;
    int wins = 9;
    EXPECT_FALSE(sky::ReadInt(Json::array({1, 2}), "wins", wins, "GameSaveManager"));
    EXPECT_FALSE(sky::ReadInt(Json(), "wins", wins, "GameSaveManager"));
    EXPECT_EQ(wins, 9);
    EXPECT_EQ(log.Count("\"wins\""), 2);
}
