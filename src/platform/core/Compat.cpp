/*
 * Converts floats and doubles to and from text with snprintf, strtof and strtod, reporting through
 * the standard result types. ToChars splits off the sign, gets digits and an exponent from
 * ShortestDigits, lays them out with Fixed and Scientific and writes through Put. Parse filters
 * its input first, because the C functions accept more than the format does.
 */
#include "platform/core/Compat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sky::compat::fallback {
namespace {

// Writes the whole text or nothing, and adds no terminating null.
std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The shortest significant digits that read back as value, and the decimal exponent of
// the first one: value = d.ddd x 10^exponent.
void ShortestDigits(double value, bool isFloat, std::string& digits, int& exponent) {
    char buf[64];
    // Nine significant digits identify any float and seventeen any double, so the last pass needs
    // no match.
    const int maxDigits = isFloat ? 9 : 17;
    for (int n = 1; n <= maxDigits; ++n) {
        // %e prints one digit before the point, so precision n - 1 gives n significant digits;
        // 0.1f already matches at n = 1 as 1e-01.
        std::snprintf(buf, sizeof buf, "%.*e", n - 1, value);
        // A float must match in float precision: 0.1 read as a double differs from 0.1f widened.
        const bool same = isFloat ? std::strtof(buf, nullptr) == static_cast<float>(value)
                                  : std::strtod(buf, nullptr) == value;
        if (same || n == maxDigits) break;
    }
    const char* e = std::strchr(buf, 'e');
    exponent = std::atoi(e + 1);
    digits.clear();
    for (const char* p = buf; p < e; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string Scientific(const std::string& digits, int exponent) {
    std::string s(1, digits[0]);
    if (digits.size() > 1) s += "." + digits.substr(1);
    const int mag = exponent < 0 ? -exponent : exponent;
    s += exponent < 0 ? "e-" : "e+";
    // Exponents take at least two digits, so 5 gives e+05.
    if (mag < 10) s += '0';
    return s + std::to_string(mag);
}

// The exponent places the point: digits 15 give 0.015 at -2, 1.5 at 0 and 1500 at 3.
std::string Fixed(const std::string& digits, int exponent) {
    const int n = static_cast<int>(digits.size());
    if (exponent < 0) return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    if (n <= exponent + 1) return digits + std::string(static_cast<size_t>(exponent + 1 - n), '0');
    return digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    // strtof and strtod would skip leading spaces and accept a plus sign, so both are refused
    // here.
    if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first)))
        return {first, std::errc::invalid_argument};
    // The range need not end in a null, which the C functions rely on.
    std::string text(first, last);
    // A hexadecimal prefix is not part of the general format: "0x1" reads as 0.
    const size_t sign = text[0] == '-' ? 1 : 0;
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
        text.resize(sign + 1);
    if (text.size() > sign && (text[sign] == '+' || std::isspace(static_cast<unsigned char>(text[sign]))))
        return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (std::is_same_v<T, float>) parsed = std::strtof(text.c_str(), &end);
    else parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // Out of range leaves value untouched, yet the pointer still moves past the number.
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value, bool isFloat, FloatFormat format) {
    // signbit also catches negative zero, which prints as -0.
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return Put(first, last, sign + "nan");
    if (std::isinf(value)) return Put(first, last, sign + "inf");
    std::string digits;
    int exponent = 0;
    if (value == 0) {
        digits = "0";
    } else {
        ShortestDigits(std::fabs(value), isFloat, digits, exponent);
    }
    std::string fixed = Fixed(digits, exponent);
    if (static_cast<int>(digits.size()) <= exponent + 1) {
        // A whole number past its shortest digits prints exactly, not padded with zeros.
        char buf[400];
        // The largest double has 309 whole digits, so the buffer holds any value. 2^60 gives
        // 1152921504606846976, where padding would end in 7000.
        std::snprintf(buf, sizeof buf, "%.0f", std::fabs(value));
        fixed = buf;
    }
    switch (format) {
    case FloatFormat::Fixed: return Put(first, last, sign + fixed);
    case FloatFormat::Scientific: return Put(first, last, sign + Scientific(digits, exponent));
    case FloatFormat::Shortest: break;
    }
    // The shorter of the two; fixed when they are as long.
    const std::string scientific = Scientific(digits, exponent);
    // 10000 ties with 1e+04 at five characters and stays fixed; 100000 becomes 1e+05.
    return Put(first, last, sign + (scientific.size() < fixed.size() ? scientific : fixed));
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}

}  // namespace sky::compat::fallback
