/*
 * Runs the fallback number printing and parsing beside std::to_chars and std::from_chars and
 * demands the same text, value, error code and stopping point. The standard library is the oracle,
 * so most cases are bare inputs with no expected output written down. Std and Ours produce the two
 * texts for printing, and ExpectReadsAsStandard makes both calls for parsing. Non-finite values, a
 * buffer that is too short and bit casts are checked against literal results.
 */
#include "platform/core/Compat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using sky::compat::fallback::FloatFormat;
namespace fallback = sky::compat::fallback;

namespace {

// The web build's replacements must print and read exactly what the standard library does.
constexpr double kDoubles[] = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 1.5, 2.0 / 3.0, 100.0, 123.456, 1e-5, 1.25e-5, 9.999e-6,
                               1e15, 1e14 + 0.5, 123456789012.375, 1e20, 1e-300, 5e-324, 1.7976931348623157e308,
                               0.30000000000000004, 3.14159265358979, 42.0, 1e7, 1234567.0, 6.02214076e23,
                               1.2345678901234568e20, 9007199254740993.0, 1e21, 1e22, 123456789012345678.0};
// Includes the ends of the float range, a subnormal, and 16777217, which a float cannot hold and
// which rounds to 16777216.
constexpr float kFloats[] = {0.0f, -0.0f, 1.0f, -2.5f, 0.1f, 1.0f / 3.0f, 100.0f, 3.4028235e38f, 1.17549435e-38f,
                             1e-45f, 16777216.0f, 16777217.0f, 1e-5f, 9.99e-6f, 123456.789f, 0.3f, 1e10f, 4.2e7f,
                             12.5f, 1e14f, 99999.99f, 7.0e-3f, 1.2345678e16f, 3e9f, 1e9f};

// The value travels as a double, which holds every float exactly, and is narrowed again when
// isFloat is set. That matters because shortest digits depend on the type: 0.1f prints as 0.1, but
// the same value as a double prints as 0.10000000149011612.
std::string Std(double v, bool isFloat, FloatFormat f) {
    // Fixed notation can be long: 5e-324 takes 326 characters.
    char buf[400];
    std::to_chars_result r;
    const auto fmt = f == FloatFormat::Fixed ? std::chars_format::fixed : std::chars_format::scientific;
    if (isFloat) {
        const auto x = static_cast<float>(v);
        r = f == FloatFormat::Shortest ? std::to_chars(buf, buf + sizeof buf, x) : std::to_chars(buf, buf + sizeof buf, x, fmt);
    } else {
        r = f == FloatFormat::Shortest ? std::to_chars(buf, buf + sizeof buf, v) : std::to_chars(buf, buf + sizeof buf, v, fmt);
    }
    // to_chars writes no terminator, so the end has to come from the returned pointer.
    return std::string(buf, r.ptr);
}

std::string Ours(double v, bool isFloat, FloatFormat f) {
    char buf[400];
    // Both arms of the conditional become double, so the isFloat argument is what tells the
    // fallback to use float digits.
    auto r = fallback::ToChars(buf, buf + sizeof buf, isFloat ? static_cast<float>(v) : v, isFloat, f);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

TEST(Compat, FloatingPointPrintsAsTheStandardDoes) {
    for (FloatFormat f : {FloatFormat::Shortest, FloatFormat::Fixed, FloatFormat::Scientific}) {
        for (double v : kDoubles) EXPECT_EQ(Ours(v, false, f), Std(v, false, f)) << v << " format " << int(f);
        for (float v : kFloats) EXPECT_EQ(Ours(v, true, f), Std(v, true, f)) << v << " format " << int(f);
    }
}

TEST(Compat, NonFiniteValuesAndAShortBufferAreReported) {
    char buf[8];
    auto r = fallback::ToChars(buf, buf + sizeof buf, std::numeric_limits<double>::infinity(), false,
                               FloatFormat::Shortest);
    EXPECT_EQ(std::string(buf, r.ptr), "inf");
    r = fallback::ToChars(buf, buf + sizeof buf, -std::numeric_limits<float>::infinity(), true, FloatFormat::Fixed);
    EXPECT_EQ(std::string(buf, r.ptr), "-inf");
    r = fallback::ToChars(buf, buf + sizeof buf, std::nan(""), false, FloatFormat::Shortest);
    EXPECT_EQ(std::string(buf, r.ptr), "nan");
    // 123.25 needs six characters and gets three; the error comes back with the pointer at the end
    // of the buffer, as to_chars does it.
    r = fallback::ToChars(buf, buf + 3, 123.25, false, FloatFormat::Shortest);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + 3);
}

// Text, and how much of it the standard reads.
const std::vector<std::string> kTexts = {"0", "-0", "1.5", "-2.25e3", "1e", "1e+", ".5", "5.", "1.5abc", "  1", "+1",
                                         "-", "", "abc", "0x1p3", "-0x10", "inf", "-infinity", "nan", "1e400",
                                         "3.4e38", "3.5e38", "1e-50", "0.1", "123456789012345678901234567890", "1,5",
                                         "1e-400", "- 1", "-+1", "7.0e-3"};

template <class T>
void ExpectReadsAsStandard(const std::string& text) {
    // The same odd starting value on both sides also compares what a failed read does to the
    // output, which from_chars leaves untouched.
    T ours = T(-7), theirs = T(-7);
    const char* b = text.data();
    const char* e = b + text.size();
    auto o = fallback::FromChars(b, e, ours);
    auto s = std::from_chars(b, e, theirs);
    EXPECT_EQ(o.ec, s.ec) << '"' << text << '"';
    // How far the reader gets matters as much as the value: "1.5abc" stops after three characters
    // and "1e" after one.
    EXPECT_EQ(o.ptr - b, s.ptr - b) << '"' << text << '"';
    // NaN is unequal to itself, so EXPECT_EQ would fail even when both sides agree.
    if (std::isnan(theirs)) EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
    else EXPECT_EQ(ours, theirs) << '"' << text << '"';
}

TEST(Compat, TextReadsAsTheStandardReadsIt) {
    for (const std::string& t : kTexts) {
        // Both types run because their ranges differ: 3.5e38 fits a double but overflows a float.
        ExpectReadsAsStandard<double>(t);
        ExpectReadsAsStandard<float>(t);
    }
}

TEST(Compat, BitCastKeepsTheBits) {
    // 1.0f has sign 0, stored exponent 127 and an empty fraction; in the reverse case the sign bit
    // is set and the exponent is 128, giving -2.
    EXPECT_EQ(sky::compat::bit_cast<uint32_t>(1.0f), 0x3f800000u);
    EXPECT_EQ(sky::compat::bit_cast<float>(0xc0000000u), -2.0f);
}

}  // namespace
