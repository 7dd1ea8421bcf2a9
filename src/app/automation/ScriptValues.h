#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace sky {

// The number checks every script command shares, so each bound is stated once
// (AppOptions.h) and every refusal reads alike.

// [x, y] or [x, y, z]: `count` finite numbers within ±kMaxCoordinate.
bool ReadCoordinates(const nlohmann::ordered_json& v, int count, float* out);
// The message for a point that failed ReadCoordinates, e.g. "\"teleport\" needs a position [x, y, z]".
std::string CoordinatesMessage(const std::string& what, int count);

// A whole number 0 to max.
bool ReadWholeNumber(const nlohmann::ordered_json& v, int64_t max, int64_t& out);
// A finite number 0 to max.
bool ReadBoundedNumber(const nlohmann::ordered_json& v, double max, double& out);

}  // namespace sky
