/*
 * Pins down the text helpers for numbers with tables of inputs and exact results: fixed decimals,
 * float parsing, shortest round-trip text, padding, rounding and digit grouping. Two rounding
 * rules live side by side here. Fixed output sends ties away from zero, while RoundHalfEven sends
 * them to the even neighbour, so 2.5 becomes "3" in one and 2 in the other.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/text/Format.h"

using namespace sky;

TEST(Format, FixedRoundsTiesAwayFromZero) {
    struct Case {
        double v;
        int d;
        const char* out;
    };
    const Case cases[] = {
        {0.0, 1, "0.0"},   {2.5, 0, "3"},       {-2.5, 0, "-3"},    {0.35, 1, "0.4"},  {1.25, 1, "1.3"},
        {1.0, 1, "1.0"},   {12.345, 2, "12.35"}, {-0.04, 1, "0.0"}, {99.95, 1, "100.0"}, {1234567.0, 0, "1234567"},
        {0.001, 2, "0.00"}, {0.005, 2, "0.01"},  {7.0, 0, "7"},     {0.5, 0, "1"},     {1e-10, 1, "0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::Fixed(c.v, c.d), c.out) << c.v << " F" << c.d;
}

TEST(Format, FixedFloatRoundsTheFloatsOwnDigits) {
    struct Case {
        float v;
        int d;
        const char* out;
    };
    const Case cases[] = {
        {10.15f, 1, "10.2"}, {1.15f, 1, "1.2"}, {0.35f, 1, "0.4"}, {10.0f, 1, "10.0"},  {0.1f, 1, "0.1"},
        {-1.15f, 1, "-1.2"}, {2.5f, 0, "3"},    {10.14f, 1, "10.1"}, {123456.7f, 1, "123456.7"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::FixedFloat(c.v, c.d), c.out) << c.v << " F" << c.d;
    EXPECT_EQ(text::Fixed(1.15f, 1), "1.1");  // the double path sees 1.1499999761...
}

TEST(Format, ParseFloatTakesInvariantDecimalsOnly) {
    struct Case {
        const char* in;
        bool ok;
        float v;
    };
    const Case cases[] = {
        {"10.0", true, 10.0f}, {" 2.5 ", true, 2.5f}, {"-3", true, -3.0f}, {"+0.25", true, 0.25f},
        {"1e3", true, 1000.0f}, {"", false, 0}, {"  ", false, 0}, {"10,5", false, 0}, {"abc", false, 0},
        {"5m", false, 0}, {"+-1", false, 0}, {"1.2.3", false, 0},
    };
    for (const auto& c : cases) {
        // The starting value shows whether a rejected input leaves the output alone.
        float v = -99;
        EXPECT_EQ(text::ParseFloat(c.in, v), c.ok) << c.in;
        EXPECT_EQ(v, c.ok ? c.v : -99.0f) << c.in;
    }
}

TEST(Format, ShortestRoundTripsFloats) {
    const float values[] = {0.1f, 2.5f, 1.0f, 100.0f, 3.4028235e38f, 1e-7f, -0.3f, 123456.789f, 0.2f};
    for (float v : values) {
        std::string s = text::Shortest(v);
        // The comparison is exact: reading the text back must give the very same float, not a near
        // one.
        EXPECT_EQ(std::strtof(s.c_str(), nullptr), v) << s;
    }
    EXPECT_EQ(text::Shortest(2.5f), "2.5");
    EXPECT_EQ(text::Shortest(0.1f), "0.1");
    EXPECT_EQ(text::Shortest(100.0f), "100");
}

TEST(Format, PaddingRoundingGrouping) {
    EXPECT_EQ(text::Padded(5), "05");
    EXPECT_EQ(text::Padded(59), "59");
    EXPECT_EQ(text::Padded(123), "123");
    // The sign does not count towards the two digits.
    EXPECT_EQ(text::Padded(-5), "-05");
    EXPECT_EQ(text::RoundHalfEven(2.5), 2.0);
    EXPECT_EQ(text::RoundHalfEven(3.5), 4.0);
    EXPECT_EQ(text::RoundHalfEven(-2.5), -2.0);
    EXPECT_EQ(text::Grouped(1234567), "1,234,567");
    EXPECT_EQ(text::Grouped(-1000), "-1,000");
    EXPECT_EQ(text::Grouped(999), "999");
}
