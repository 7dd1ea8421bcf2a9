/*
 * Checks parsed options against the rules that one option's type cannot express, and makes the
 * data directory. Validate walks a single chain of tests that ends in AutoplayProblem, so the user
 * sees one message, that of the first broken rule. ScriptProblem words the reason a script or a
 * recording cannot be read. PrepareDataDir is separate because it touches the disk to create
 * something; AutoplayMain runs it after Validate has passed.
 */
#include "app/AppOptions.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/ads/SimulatedAdsSdk.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// NaN and infinities fail, kMaxSeconds itself passes, and 0 passes only with zeroAllowed: --at 0
// is a valid moment, --seconds 0 is no run.
bool InSeconds(double s, bool zeroAllowed) {
    return std::isfinite(s) && (zeroAllowed ? s >= 0 : s > 0) && s <= kMaxSeconds;
}

// Why path cannot be read as a script, or empty when it can.
std::string ScriptProblem(const std::string& path) {
    std::error_code ec;
    // status follows symbolic links, so a link is judged by its target. An error from the query
    // counts as a missing file.
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return "no such file";
    if (fs::is_directory(st)) return "it is a directory";
    if (!fs::is_regular_file(st)) return "not a regular file";
    // Opening the file is the real test of read access; the stream closes again on return.
    std::ifstream in(path);
    if (!in) return "permission denied";
    return {};
}

}  // namespace

// Writes error only when it returns false. Ranges written as !(low <= x && x <= high) also refuse
// NaN, which a plain x < low || x > high would let through.
bool AppOptions::Validate(std::string& error) const {
    const std::string maxFrames = std::to_string(kMaxFrames);
    // The cast keeps the message short: 3600.0 would print as 3600.000000.
    const std::string maxSeconds = std::to_string(static_cast<int>(kMaxSeconds));
    // Only receives the parsed mode; the chain needs just the yes or no.
    SimulatedAdsMode mode;
    if (frames && (*frames <= 0 || *frames > kMaxFrames)) error = "--frames must be 1 to " + maxFrames;
    else if (seconds && !InSeconds(*seconds, false)) error = "--seconds must be above 0 and at most " + maxSeconds;
    else if (fixedDt && !(*fixedDt >= kMinFixedDt && *fixedDt <= 1))
        error = "--fixed-dt must be from 0.001 to 1 second";
    else if (width < 64 || width > 8192 || height < 64 || height > 8192)
        error = "--width and --height must be between 64 and 8192";
    else if (screenshotAt && screenshotPath.empty()) error = "--at needs --screenshot";
    else if (screenshotAt && !InSeconds(*screenshotAt, true)) error = "--at must be 0 to " + maxSeconds;
    else if (!screenshotPath.empty() && headless)
        error = "--screenshot draws a frame, which --headless never does (use SDL_VIDEODRIVER=offscreen "
                "to draw without a display)";
    else if (benchmarkFrames && (*benchmarkFrames <= 0 || *benchmarkFrames > kMaxFrames))
        error = "--benchmark-frames must be 1 to " + maxFrames;
    else if (!ParseSimulatedAdsMode(ads, mode)) error = "--ads must be fill, nofill or fail (not \"" + ads + "\")";
    else if (dataDir && dataDir->empty()) error = "--data-dir needs a directory name";
    else if (!(hookWatchdogMs >= 0 && hookWatchdogMs <= 60000))
        error = "--hook-watchdog-ms must be 0 (off) to 60000";
    else if (!scriptPath.empty() && !ScriptProblem(scriptPath).empty())
        error = "cannot read script " + scriptPath + ": " + ScriptProblem(scriptPath);
    else if (!AutoplayProblem().empty()) error = AutoplayProblem();
    else return true;
    return false;
}

// Without an autoplay run, the sole question is whether an option that needs one was given. With
// one, ranges and combinations are tested in turn and the first problem is returned.
std::string AppOptions::AutoplayProblem() const {
    const bool asked = minutes || !reportPath.empty() || !chartPath.empty() || !recordPath.empty() ||
                       relaunchEveryMinutes.has_value() || touch || speed.has_value();
    if (!autoplays())
        return asked ? "--minutes, --report, --chart, --record, --relaunch-every, --touch and --speed need --autoplay" : "";
    const std::string maxMinutes = std::to_string(static_cast<int>(kMaxAutoplayMinutes));
    if (minutes && !(std::isfinite(*minutes) && *minutes > 0 && *minutes <= kMaxAutoplayMinutes))
        return "--minutes must be above 0 and at most " + maxMinutes;
    // Unlike --minutes, 0 is accepted here, as it means no relaunches.
    if (relaunchEveryMinutes &&
        !(std::isfinite(*relaunchEveryMinutes) && *relaunchEveryMinutes >= 0 && *relaunchEveryMinutes <= kMaxAutoplayMinutes))
        return "--relaunch-every must be 0 to " + maxMinutes + " minutes";
    if (killRun && (*killRun <= 0 || *killRun > kMaxKillRuns))
        return "--kill-run must be 1 to " + std::to_string(kMaxKillRuns);
    if (!recordPath.empty() && !replayPath.empty()) return "--record and --replay do not mix";
    if (mobile && !touch) return "--autoplay plays with the desktop controls; --mobile is not for it (--touch plays a phone's)";
    if (touch && killRun) return "--touch is for --autoplay and --replay, not --kill-run";
    if (speed && !(std::isfinite(*speed) && *speed > 0 && *speed <= kMaxAutoplaySpeed))
        return "--speed must be above 0 and at most " + std::to_string(static_cast<int>(kMaxAutoplaySpeed));
    // killRun alone makes autoplays() true, so a kill run gets this far without --autoplay.
    if (killRun && (autoplay || !replayPath.empty())) return "--kill-run is a run of its own, without --autoplay or --replay";
    if (!scriptPath.empty() || benchmarkFrames || frames || seconds)
        return "--autoplay runs by --minutes, without --script, --benchmark-frames, --frames or --seconds";
    // When called from Validate, --screenshot with --headless has already been refused, which
    // leaves the kill run to catch here.
    if ((!screenshotPath.empty() || screenshotAt) && (headless || killRun))
        return "--screenshot needs the watched autoplay (a display, without --headless)";
    if (!replayPath.empty() && !ScriptProblem(replayPath).empty())
        return "cannot read recording " + replayPath + ": " + ScriptProblem(replayPath);
    return {};
}

bool AppOptions::PrepareDataDir(std::string& error) const {
    // Unset means the default directory, which is not created here.
    if (!dataDir) return true;
    if (dataDir->empty()) {
        error = "--data-dir needs a directory name";
        return false;
    }
    std::error_code ec;
    if (fs::exists(*dataDir, ec)) {
        if (fs::is_directory(*dataDir, ec)) return true;
        error = "--data-dir " + *dataDir + " is not a directory";
        return false;
    }
    // create_directories also returns false when there was nothing left to make, for example if
    // the directory appeared since the check above, so false counts as failure only if no
    // directory is there.
    if (!fs::create_directories(*dataDir, ec) && !fs::is_directory(*dataDir)) {
        error = "--data-dir " + *dataDir + " cannot be created: " + (ec ? ec.message() : "unknown error");
        return false;
    }
    return true;
}

}  // namespace sky
