#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace sky {

// One typed parameter value of an analytics event.
using AnalyticsValue = std::variant<int32_t, int64_t, float, double, bool, std::string>;

struct AnalyticsParam {
    std::string key;
    AnalyticsValue value;

    bool operator==(const AnalyticsParam&) const = default;
};

// Parameters in the order they were added; back ends keep that order.
using AnalyticsParams = std::vector<AnalyticsParam>;

// An event as a back end received it (recording back ends, dumps).
struct RecordedAnalyticsEvent {
    std::string name;
    AnalyticsParams params;
};

// "int", "int64", "float", "double", "bool" or "string".
const char* AnalyticsTypeName(const AnalyticsValue& value);

}  // namespace sky
