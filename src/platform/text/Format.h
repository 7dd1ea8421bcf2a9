#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace sky::text {

// Invariant-culture number formatting, in one place.

// Fixed decimals ("F1", "0.0"), ties away from zero on the decimal value that
// the number shows to 15 significant digits (so 0.35 -> "0.4", 2.5 -> "3").
std::string Fixed(double value, int decimals);
// Fixed decimals for a float value: first taken to the 7 significant digits a
// float holds, so 10.15f (stored as 10.1499996...) shows "10.2" like the 10.15 it stands for.
std::string FixedFloat(float value, int decimals);
// Shortest text that reads back to the same float / double ("2.5", "0.1", "100").
std::string Shortest(float value);
std::string Shortest(double value);
// At least `digits` digits, zero padded ("{0:00}", "D2"); the sign goes first.
std::string Padded(int64_t value, int digits = 2);
// Banker's rounding (to even on ties), as Math.Round does by default.
double RoundHalfEven(double value);
int64_t RoundHalfEvenToInt(double value);
// Ties away from zero.
double RoundAwayFromZero(double value, int decimals = 0);
// Whole number with no separators ("1234").
std::string Integer(int64_t value);
// Thousands grouped with commas ("1,234,567"), as "N0" prints invariantly.
std::string Grouped(int64_t value);

// Reads an invariant decimal ("12.5", "-3", "+0.25", "1e3"); blanks around it are
// allowed, anything else makes it fail and leaves out untouched.
bool ParseFloat(std::string_view text, float& out);

}  // namespace sky::text
