/*
 * Checks how marked-up text is split into styled runs, how tags are stripped and how colours are
 * read. The table test parses an input against a white base style of size 36 and turns both the
 * parsed and the expected runs into strings, so one comparison covers text, colour, size, bold and
 * italic, and a failure prints both sides. Anything that is not a well-formed, known tag has to
 * come back as plain text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RichText.h"

namespace sky {
namespace {

struct ExpectedRun {
    std::string text;
    std::string color;  // "#RRGGBBAA"
    float size;
    bool bold;
    bool italic = false;
};

// Expects channels from 0 to 1. Adding a half before the cut rounds to the nearest byte: 128 / 255
// comes back as 80 in hex, where a slight float error could otherwise give 7F.
std::string Hex(const Color& c) {
    auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

// Must write the same format as the overload for ExpectedRun below, since the two strings are
// compared. The size is cut to a whole number, so fractions do not show.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string s;
    for (const auto& r : runs)
        s += "[" + r.text + "|" + Hex(r.style.color) + "|" + std::to_string(static_cast<int>(r.style.size)) +
             (r.style.bold ? "|b" : "") + (r.style.italic ? "|i" : "") + "]";
    return s;
}

// The colour is already text here and has to match Hex exactly: upper-case digits with the alpha
// at the end.
std::string Describe(const std::vector<ExpectedRun>& runs) {
    std::string s;
    for (const auto& r : runs)
        s += "[" + r.text + "|" + r.color + "|" + std::to_string(static_cast<int>(r.size)) + (r.bold ? "|b" : "") +
             (r.italic ? "|i" : "") + "]";
    return s;
}

// The name becomes part of the test's name, so it may hold letters and digits only.
struct Case {
    const char* name;
    std::string input;
    std::vector<ExpectedRun> runs;
};

class RichTextParse : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextParse, GivesTheseRuns) {
    const Case& c = GetParam();
    TextStyle base;  // white, size 36
    EXPECT_EQ(Describe(richtext::Parse(c.input, base)), Describe(c.runs)) << c.input;
}

// Set from literals, so both are ready before the table below is built at start-up.
const char* W = "#FFFFFFFF";
const char* R = "#FF0000FF";

// A closing tag ends the latest open tag of its own kind, whatever was opened since: in
// "<b><color=red>x</b>y" the y loses bold but stays red. Signed sizes add to the current one: 150%
// of 36 is 54, +6 makes 60, and after both are closed -6 gives 30. A size of -50 would fall below
// zero, so the tag stays text. Runs of equal style join: an empty bold pair leaves nothing, and
// white is already the base colour.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        Case{"Plain", "plain", {{"plain", W, 36, false}}},
        Case{"Bold", "a<b>b</b>c", {{"a", W, 36, false}, {"b", W, 36, true}, {"c", W, 36, false}}},
        Case{"NestedSizeInColour",
             "<color=#FF0000>red <size=50>big</size> red</color> w",
             {{"red ", R, 36, false}, {"big", R, 50, false}, {" red", R, 36, false}, {" w", W, 36, false}}},
        Case{"NestedColours",
             "<color=red>r<color=#00FF0080>g</color>r</color>",
             {{"r", R, 36, false}, {"g", "#00FF0080", 36, false}, {"r", R, 36, false}}},
        Case{"BoldColourSizeTogether",
             "<b><color=orange><size=20>x</size></color></b>",
             {{"x", "#FFA500FF", 20, true}}},
        Case{"ClosingTagsEndTheirOwnKind",
             "<b><color=red>x</b>y</color>z",
             {{"x", R, 36, true}, {"y", R, 36, false}, {"z", W, 36, false}}},
        Case{"NamesIgnoreCaseAndQuotes", "<B><Color=\"Blue\">q</COLOR></b>", {{"q", "#0000FFFF", 36, true}}},
        Case{"HashShorthand", "<#00FF00>g</color>", {{"g", "#00FF00FF", 36, false}}},
        Case{"RelativeSizes", "<size=150%>a<size=+6>b</size></size><size=-6>c",
             {{"a", W, 54, false}, {"b", W, 60, false}, {"c", W, 30, false}}},
        Case{"Italic", "<i>it</i>", {{"it", W, 36, false, true}}},
        Case{"UnclosedTagRunsToTheEnd", "<b>unclosed", {{"unclosed", W, 36, true}}},
        Case{"EqualStylesMerge", "<b></b>a<color=white>b</color>", {{"ab", W, 36, false}}},
        Case{"NewlinesStayInRuns", "one\n<b>two</b>", {{"one\n", W, 36, false}, {"two", W, 36, true}}},
        // Malformed: shown as typed, never dropped.
        Case{"BadHexIsLiteral", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", W, 36, false}}},
        Case{"ShortHexIsLiteral", "<color=#FF000>x", {{"<color=#FF000>x", W, 36, false}}},
        Case{"UnknownColourNameIsLiteral", "<color=reddish>x", {{"<color=reddish>x", W, 36, false}}},
        Case{"EmptyColourIsLiteral", "<color=>x", {{"<color=>x", W, 36, false}}},
        Case{"BadSizeIsLiteral", "<size=abc>x<size=-5x>", {{"<size=abc>x<size=-5x>", W, 36, false}}},
        Case{"NegativeSizeIsLiteral", "<size=-50>x", {{"<size=-50>x", W, 36, false}}},
        Case{"UnmatchedCloseIsLiteral", "</b>x</size>", {{"</b>x</size>", W, 36, false}}},
        Case{"UnknownTagIsLiteral", "<u>x</u>", {{"<u>x</u>", W, 36, false}}},
        Case{"ComparisonsAreLiteral", "a < b > c", {{"a < b > c", W, 36, false}}},
        Case{"UnterminatedIsLiteral", "x<b", {{"x<b", W, 36, false}}},
        Case{"LoneBracket", "<", {{"<", W, 36, false}}},
        Case{"EmptyTagIsLiteral", "<>x", {{"<>x", W, 36, false}}},
        Case{"LiteralBracketBeforeARealTag", "<<b>x", {{"<", W, 36, false}, {"x", W, 36, true}}},
        Case{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RichText, StripKeepsOnlyTheVisibleCharacters) {
    // Known tags go and their contents stay, while the unknown <x> is ordinary text and is kept.
    EXPECT_EQ(richtext::Strip("<color=red>Wins</color>: <b>5</b> <x>"), "Wins: 5 <x>");
}

TEST(RichText, ParseColorKnowsHexAndNames) {
    Color c;
    ASSERT_TRUE(richtext::ParseColor("#33669980", c));
    // Hex 33 is 51, and 51 / 255 is 0.2. The last pair, 80, is 128 and sets the alpha.
    EXPECT_NEAR(c.r, 0.2f, 1e-6);
    EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6);
    ASSERT_TRUE(richtext::ParseColor("yellow", c));
    // A named colour is fully opaque.
    EXPECT_EQ(c, Color(1, 1, 0, 1));
    EXPECT_FALSE(richtext::ParseColor("", c));
    // Two digits are too few for a colour.
    EXPECT_FALSE(richtext::ParseColor("#12", c));
}

TEST(RichText, LongGarbageDoesNotCrash) {
    std::string junk;
    // The order of the tests matters: 7 is asked first, so 35 gives "<" and not "</b>". The result
    // mixes brackets that never close, closing tags without an opening one and stray "=" signs.
    for (int i = 0; i < 2000; ++i) junk += (i % 7 == 0) ? "<" : (i % 11 == 0) ? ">" : (i % 5 == 0) ? "</b>" : "x=";
    auto runs = richtext::Parse(junk, TextStyle{});
    std::string joined;
    for (auto& r : runs) joined += r.text;
    // The exact split is left open; the parser has to finish and still return some text.
    EXPECT_FALSE(joined.empty());
}

}  // namespace
}  // namespace sky
