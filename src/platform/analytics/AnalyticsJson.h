#pragma once
// JSON forms of analytics events for the local back ends and dumps. Pulls in
// nlohmann's json.hpp: include it from .cpp files only.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsValue.h"
#include "platform/storage/JsonIO.h"

namespace sky {

Json AnalyticsValueToJson(const AnalyticsValue& value);
// {"event":name,"params":{key:value,...}} with the keys in parameter order.
Json AnalyticsEventJson(const std::string& name, const AnalyticsParams& params);
// Appends lines (each already ending in '\n') to a file, creating its folder; false on failure.
bool AppendAnalyticsLines(const std::filesystem::path& file, std::string_view lines);

}  // namespace sky
