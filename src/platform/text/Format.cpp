/*
 * Turns numbers into text and parses floats back. Fixed prints the value to 15 significant digits
 * and rounds that digit string, so ties are judged in decimal; FixedFloat first reduces a float to
 * 7 digits and hands it on to Fixed. Shortest leaves the choice of digits to to_chars, and the
 * integer helpers add zeros or commas to std::to_string output.
 */
#include "platform/text/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/Compat.h"

namespace sky::text {

// Rounds halves away from zero. 1.005 at 2 decimals gives the digits 1005 and zeros, keep 3, kept
// 100 and a next digit of 5, so 101 and the text 1.01, although the binary value lies just under
// the tie.
std::string Fixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The decimal value shown to 15 significant digits, as an exact digit string.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    bool negative = buf[0] == '-';
    const char* p = negative ? buf + 1 : buf;
    std::string digits;
    digits.push_back(p[0]);
    for (const char* q = p + 2; *q && *q != 'e'; ++q) digits.push_back(*q);
    int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // digits = d0 d1 ... d14, value = 0.d0d1... * 10^(exponent+1)
    int pointPos = exponent + 1;  // digits before the decimal point
    // Keep pointPos + decimals digits; round half away from zero on the next.
    int keep = pointPos + decimals;
    std::string kept;
    bool roundUp = false;
    if (keep < 0) {
        kept = "";
        roundUp = false;
    } else {
        for (int i = 0; i < keep; ++i) kept.push_back(i < static_cast<int>(digits.size()) ? digits[i] : '0');
        roundUp = keep < static_cast<int>(digits.size()) && digits[keep] >= '5';
    }
    if (roundUp) {
        // Carries through nines: 9.96 at 1 decimal keeps 99, which turns to 00 with a 1 put in
        // front, and 100 is laid out as 10.0.
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9') kept[i--] = '0';
        if (i >= 0) kept[i]++;
        else {
            kept = "1" + kept;
            ++pointPos;
        }
    } else if (keep == 0 && !digits.empty() && digits[0] >= '5') {
        kept = "1";
        ++pointPos;
    }
    // Lay out the integer and fraction parts.
    std::string intPart, fracPart;
    int total = static_cast<int>(kept.size());
    int intDigits = total - decimals;
    // No integer digits are left, so zeros fill the gap after the point: 0.012 at 3 decimals keeps
    // 12, intDigits is -1 and the fraction becomes 012.
    if (intDigits <= 0) {
        intPart = "0";
        fracPart = std::string(-intDigits, '0') + kept;
    } else {
        intPart = kept.substr(0, intDigits);
        fracPart = kept.substr(intDigits);
    }
    if (fracPart.size() < static_cast<size_t>(decimals)) fracPart = std::string(decimals - fracPart.size(), '0') + fracPart;
    if (fracPart.size() > static_cast<size_t>(decimals)) fracPart = fracPart.substr(fracPart.size() - decimals);
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    std::string out = intPart;
    if (decimals > 0) out += "." + fracPart;
    // A value that rounds to zero loses its sign: -0.001 at 2 decimals reads 0.00.
    bool allZero = out.find_first_not_of("0.") == std::string::npos;
    if (negative && !allZero) out = "-" + out;
    return out;
}

// Widened directly, 2.675f is about 2.67499995 and Fixed would give 2.67 at 2 decimals; seven
// digits restore 2.675 and the result is 2.68.
std::string FixedFloat(float value, int decimals) {
    if (!std::isfinite(value)) return Fixed(static_cast<double>(value), decimals);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));
    return Fixed(std::strtod(buf, nullptr), decimals);
}

template <class F>
static std::string ShortestImpl(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buf[64];
    // Plain notation for ordinary magnitudes, scientific beyond them (as "R" does).
    F mag = std::fabs(value);
    std::to_chars_result r;
    if (mag >= F(1e-5) && mag < F(1e15)) r = compat::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    else r = compat::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string s(buf, r.ptr);
    auto e = s.find('e');
    if (e != std::string::npos) {
        // 1e-06 -> 1E-06, 1e+20 -> 1E+20
        s[e] = 'E';
    }
    return s;
}

std::string Shortest(float value) { return ShortestImpl(value); }
std::string Shortest(double value) { return ShortestImpl(value); }

// The minus sign isn't counted in digits: -5 at 3 gives -005. Longer numbers are not cut.
std::string Padded(int64_t value, int digits) {
    std::string s = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(s.size()) < digits) s = std::string(static_cast<size_t>(digits) - s.size(), '0') + s;
    return value < 0 ? "-" + s : s;
}

// nearbyint follows the current rounding mode; under the default one 2.5 becomes 2 and 3.5 becomes
// 4.
double RoundHalfEven(double value) { return std::nearbyint(value); }
int64_t RoundHalfEvenToInt(double value) { return static_cast<int64_t>(std::nearbyint(value)); }

// Halves move away from zero on the scaled value: 0.125 at 2 decimals scales to 12.5, rounds to 13
// and returns 0.13.
double RoundAwayFromZero(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

std::string Integer(int64_t value) { return std::to_string(value); }

std::string Grouped(int64_t value) {
    std::string s = std::to_string(value < 0 ? -value : value);
    // Works from the right so that an insertion doesn't shift the positions still to come: 1234567
    // gets a comma at 4, then at 1. Stopping above 0 keeps 123 free of a leading comma.
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
    return value < 0 ? "-" + s : s;
}

bool ParseFloat(std::string_view text, float& out) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars takes no leading plus, so one is stripped; +-1 would pass after that and is
    // refused here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    float v = 0;
    auto r = compat::from_chars(text.data(), text.data() + text.size(), v);
    // Stopping short of the end, as in 1.5x, is a failure too, and out keeps its old value.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}

}  // namespace sky::text
