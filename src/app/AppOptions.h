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
// The longest autoplay run, in simulated minutes (a day of play), and the most kills of a kill run.
constexpr double kMaxAutoplayMinutes = 1440;
constexpr int kMaxKillRuns = 100000;
// The fastest a watched autoplay run may go, in game seconds per real second.
constexpr double kMaxAutoplaySpeed = 100;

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

    // ---- the autoplayer (app/autoplay): headless, a fixed frame time
    bool autoplay = false;
    std::optional<double> minutes;              // simulated minutes; default kDefaultAutoplayMinutes
    std::string reportPath;                     // CSV, a line per simulated minute
    std::string chartPath;                      // SVG of wins and height over time
    std::string recordPath;                     // the seed and every input event
    std::string replayPath;                     // a recording played back instead of the policy
    std::optional<double> relaunchEveryMinutes;  // simulated relaunches; 0: none
    std::optional<int> killRun;                 // kills of the kill run
    bool touch = false;                         // plays with touches only, in a phone's world
    std::optional<double> speed;                // with a window: game seconds per real second (default 1)
    // The simulated device's wall clock at the start (seconds since the epoch) and the
    // data directory's creation time: a replay's are the recording's. Unset: the real ones.
    std::optional<double> utcStart;
    std::optional<int64_t> dataDirCreated;

    // The run is the autoplayer's (--autoplay, --replay or --kill-run).
    bool autoplays() const { return autoplay || !replayPath.empty() || killRun.has_value(); }

    // Rules that span options; false with a message for the user.
    bool Validate(std::string& error) const;
    // Why the autoplay options do not fit together, or empty when they do.
    std::string AutoplayProblem() const;
    // Makes the data directory when it is missing; false with a message when it cannot
    // be one (a file, an empty name, no permission).
    bool PrepareDataDir(std::string& error) const;
};

constexpr double kDefaultFixedDt = 1.0 / 60.0;
// The run length when there is no display and nothing else was asked for.
constexpr double kFallbackDemoSeconds = 3.0;
constexpr double kDefaultAutoplayMinutes = 5.0;
constexpr double kDefaultRelaunchMinutes = 3.0;

}  // namespace sky
