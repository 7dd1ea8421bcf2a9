#pragma once
// JSON for files the game writes and reads back. This header pulls in nlohmann's
// json.hpp, which costs seconds per translation unit: include it from .cpp files only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky {

// Objects keep their keys in insertion order, so records come out in declaration order.
using Json = nlohmann::ordered_json;

// Whole-number floats are written plainly ("1", "100") when false, or with a point
// ("1.0") when true. Either form reads back to the same 32-bit value.
inline constexpr bool kJsonWholeFloatsWithPoint = false;

// A value that is written as the shortest text reading back to the same 32-bit float
// (0.1f writes "0.1", not "0.10000000149011612"). The value is held as the double
// nearest those digits; for the two floats whose digits would read back as a
// neighbour through a double (±7.038531e-26) it holds the float's exact value, which
// prints longer but still comes back exactly. Non-finite values have no JSON form and
// become null.
Json JsonFloat(float value);

// Compact UTF-8 with no indentation. Never throws: invalid UTF-8 in strings is
// replaced with U+FFFD.
std::string DumpCompact(const Json& json);

// Parses a whole text. False, with a readable reason in error, for empty, truncated
// or malformed text and for invalid UTF-8; never throws.
bool TryParse(std::string_view text, Json& out, std::string& error);

// Tolerant reads of one key of an object. When the key is missing, null, of the
// wrong type or out of range, out keeps its value, a warning naming the context and
// the key is logged, and the result is false. Integers written as floats with no
// fraction (3.0) are accepted; numbers outside the target's range are mistyped.
bool ReadInt(const Json& object, std::string_view key, int& out, std::string_view context);
bool ReadInt64(const Json& object, std::string_view key, int64_t& out, std::string_view context);
bool ReadFloat(const Json& object, std::string_view key, float& out, std::string_view context);
bool ReadBool(const Json& object, std::string_view key, bool& out, std::string_view context);
bool ReadString(const Json& object, std::string_view key, std::string& out, std::string_view context);
// Points out at the array or object stored under key (valid while object lives).
bool ReadArray(const Json& object, std::string_view key, const Json*& out, std::string_view context);
bool ReadObject(const Json& object, std::string_view key, const Json*& out, std::string_view context);
// Arrays of one element type; an element of the wrong type keeps the default of a
// new element (0, 0.0, false, empty) and is logged with its index.
bool ReadBoolArray(const Json& object, std::string_view key, std::vector<bool>& out, std::string_view context);
bool ReadIntArray(const Json& object, std::string_view key, std::vector<int>& out, std::string_view context);
bool ReadStringArray(const Json& object, std::string_view key, std::vector<std::string>& out,
                     std::string_view context);

// Quiet lookups, for optional records whose absence is normal: null when absent or
// of another type.
const Json* FindObject(const Json& object, std::string_view key);
const Json* FindArray(const Json& object, std::string_view key);

// Quiet conversions of one value, by the same rules as the reads; false leaves out.
bool AsInt(const Json& value, int& out);
bool AsInt64(const Json& value, int64_t& out);
bool AsFloat(const Json& value, float& out);
bool AsBool(const Json& value, bool& out);
bool AsString(const Json& value, std::string& out);

}  // namespace sky
