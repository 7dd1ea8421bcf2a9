#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace sky {

// The longest run one number may ask for: frames of one --frames, --benchmark-frames
// or script "step", and seconds of one --seconds, --at or script "seconds". Longer
// runs are a run without --frames and --seconds, or several commands.
constexpr int64_t kMaxFrames = 1'000'000;
constexpr double kMaxSeconds = 3600;
// Positions (teleport, camera, pointer) are finite and within this many units of the origin.
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxTimeScale = 100;
constexpr double kMinFixedDt = 0.001;

// Everything the command line can ask of the app.
struct AppOptions {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::optional<double> fixedDt;  // default: 1/60 s without a real display, real time with one
    // Unset: the default persistent data directory. Set, it must name a directory or one that can be made.
    std::optional<std::string> dataDir;
    uint64_t seed = 12345;
    bool mobile = false;
    int width = 1280;
    int height = 720;
    std::string screenshotPath;
    std::optional<double> screenshotAt;
    std::string scriptPath;
    std::optional<int64_t> benchmarkFrames;
    // The simulated ad network: "fill", "nofill" (every load fails) or "fail" (every show fails).
    std::string ads = "fill";
    // A component hook that runs longer than this is named in the log; 0 is off.
    double hookWatchdogMs = 0;

    // Rules that span options; false with a message for the user.
    bool Validate(std::string& error) const;
    // Makes the data directory when it is missing; false with a message when it cannot
    // be one (a file, an empty name, no permission).
    bool PrepareDataDir(std::string& error) const;
};

constexpr double kDefaultFixedDt = 1.0 / 60.0;
// The run length when there is no display and nothing else was asked for.
constexpr double kFallbackDemoSeconds = 3.0;

}  // namespace sky
