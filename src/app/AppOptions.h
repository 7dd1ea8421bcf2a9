#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace sky {

// Everything the command line can ask of the app.
struct AppOptions {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::optional<double> fixedDt;  // default: 1/60 s without a real display, real time with one
    std::string dataDir;
    uint64_t seed = 12345;
    bool mobile = false;
    int width = 1280;
    int height = 720;
    std::string screenshotPath;
    std::optional<double> screenshotAt;
    std::string scriptPath;
    int64_t benchmarkFrames = 0;

    // Rules that span options; false with a message for the user.
    bool Validate(std::string& error) const;
};

constexpr double kDefaultFixedDt = 1.0 / 60.0;
// The run length when there is no display and nothing else was asked for.
constexpr double kFallbackDemoSeconds = 3.0;

}  // namespace sky
