/*
 * Turns JSON values into range-checked numbers for script commands, answering false to a wrong
 * type or an out-of-range value instead of throwing or clamping.
 */
#include "app/automation/ScriptValues.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/AppOptions.h"

namespace sky {

// Elements are written as they pass, so after a false return out may hold the first few of them
// and must not be used.
bool ReadCoordinates(const nlohmann::ordered_json& v, int count, float* out) {
    if (!v.is_array() || v.size() != static_cast<size_t>(count)) return false;
    for (int i = 0; i < count; ++i) {
        if (!v[i].is_number()) return false;
        const double d = v[i].get<double>();
        if (!std::isfinite(d) || std::abs(d) > kMaxCoordinate) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

std::string CoordinatesMessage(const std::string& what, int count) {
    return what + (count == 3 ? " [x, y, z]" : " [x, y]") + " of finite numbers within ±" +
           std::to_string(static_cast<int64_t>(kMaxCoordinate));
}

// The JSON type counts, not just the value: 10 is accepted, while 10.0 parses as a float and is
// refused.
bool ReadWholeNumber(const nlohmann::ordered_json& v, int64_t max, int64_t& out) {
    // Unsigned JSON numbers above int64 are integers too; they are out of range all the same.
    if (!v.is_number_integer()) return false;
    // Compared while still unsigned, since 18446744073709551615 would read as -1 once converted to
    // int64_t.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(max)) return false;
    const int64_t n = v.get<int64_t>();
    if (n < 0 || n > max) return false;
    out = n;
    return true;
}

bool ReadBoundedNumber(const nlohmann::ordered_json& v, double max, double& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < 0 || d > max) return false;
    out = d;
    return true;
}

}  // namespace sky
