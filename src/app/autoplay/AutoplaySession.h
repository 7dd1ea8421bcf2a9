#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/automation/DumpRegistry.h"
#include "app/autoplay/AutoplayPolicy.h"
#include "app/autoplay/InputDriver.h"
#include "app/autoplay/InvariantChecker.h"
#include "app/autoplay/Pilot.h"
#include "app/autoplay/ProgressReport.h"
#include "app/autoplay/Recording.h"
#include "platform/core/Random.h"

namespace sky {

class AutoplayHost;

// One autoplay run: each frame the policy (or, in a replay, the recording) feeds
// input, the host steps the world, the checker checks it and the report watches it.
// Every few simulated minutes the game is relaunched on its data directory. The
// recorder writes what was fed; per-minute and final state hashes are printed so a
// replay can show where it parts from its recording.
class AutoplaySession {
public:
    // options: seed, fixed dt, minutes, relaunch interval, the report, chart and
    // record paths; dataDir names the directory the host plays on. A replay passes
    // its recording and plays that instead of the policy.
    AutoplaySession(AutoplayHost& host, const AppOptions& options, std::ostream& out, std::ostream& err,
                    std::optional<Recording> replay = std::nullopt);
    ~AutoplaySession();

    // The files the data directory held before the host launched (the recording keeps them).
    std::map<std::string, std::string> startFiles;

    AutoplayPolicy& policy() { return policy_; }
    InvariantChecker& checker() { return checker_; }
    ProgressReport& report() { return report_; }
    InputDriver& input() { return input_; }

    // The whole run; the exit code (0: every frame kept every rule, and a replay matched).
    int Run();

    // ---- the run in pieces (tests)
    bool Begin(std::string& error);
    // One frame: input, the step, the checks; false once the run's frames are done.
    bool StepFrame();
    // Hashes, files; the exit code.
    int Finish();
    // Quits and launches the game again, as the run does every few minutes.
    void Relaunch();
    int64_t frame() const { return frame_; }
    int64_t totalFrames() const { return totalFrames_; }
    uint64_t Hash();
    uint64_t finalHash() const { return finalHash_; }

private:
    void Attached();
    void Minute();
    void Fed(const InputEvent& e);

    AutoplayHost& host_;
    AppOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    std::optional<Recording> replay_;
    size_t nextEvent_ = 0;
    InputDriver input_;
    Pilot pilot_;
    Random random_;
    AutoplayPolicy policy_;
    InvariantChecker checker_;
    ProgressReport report_;
    DumpRegistry dumps_;
    Recorder recorder_;
    int64_t frame_ = 0;
    int64_t totalFrames_ = 0;
    int64_t framesPerMinute_ = 3600;
    int64_t relaunchFrames_ = 0;
    int mismatches_ = 0;
    int printedFailures_ = 0;
    uint64_t finalHash_ = 0;
    bool relaunching_ = false;
};

// The regular files of a directory, temp files of interrupted writes left out.
std::map<std::string, std::string> ReadDataFiles(const std::string& dir);

// Makes the host a run plays on, once its data directory holds the files to start with.
class AutoplayHostMaker {
public:
    virtual ~AutoplayHostMaker() = default;
    virtual std::unique_ptr<AutoplayHost> Make(const AppOptions& options) = 0;
};

// Everything `--autoplay`, `--replay` and `--kill-run` do, for the app and the
// windowless runner alike: a data directory of its own unless --data-dir names one
// (a replay's starts with the files its recording started with), the host (the
// headless city unless `maker` makes another), the session. The exit code.
int RunAutoplay(AppOptions options, std::ostream& out, std::ostream& err, AutoplayHostMaker* maker = nullptr);

}  // namespace sky
