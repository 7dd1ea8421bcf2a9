/*
 * Turns typed analytics values and events into JSON, and appends finished lines to a file. The two
 * steps are separate: the caller serializes the event and adds the line ending.
 */
#include "platform/analytics/AnalyticsJson.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <system_error>

namespace sky {

const char* AnalyticsTypeName(const AnalyticsValue& value) {
    static const char* const names[] = {"int", "int64", "float", "double", "bool", "string"};
    // Indexed by the variant's active alternative, so the order here must follow the type order of
    // AnalyticsValue.
    return names[value.index()];
}

Json AnalyticsValueToJson(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>) return JsonFloat(v);
            else if constexpr (std::is_same_v<T, double>) return std::isfinite(v) ? Json(v) : Json(nullptr);
            else return Json(v);
        },
        value);
}

Json AnalyticsEventJson(const std::string& name, const AnalyticsParams& params) {
    Json line = Json::object();
    line["event"] = name;
    Json p = Json::object();
    for (const auto& param : params) p[param.key] = AnalyticsValueToJson(param.value);
    line["params"] = std::move(p);
    return line;
}

bool AppendAnalyticsLines(const std::filesystem::path& file, std::string_view lines) {
    if (lines.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(file.c_str(), "ab"), &std::fclose);
    if (!f) return false;
    bool ok = std::fwrite(lines.data(), 1, lines.size(), f.get()) == lines.size();
    // fwrite may only fill the stdio buffer. Flushing here brings out a write error while it can
    // still be returned, as the result of fclose is discarded.
    return std::fflush(f.get()) == 0 && ok;
}

}  // namespace sky
