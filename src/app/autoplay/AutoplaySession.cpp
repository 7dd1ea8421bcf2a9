/*
 * Plays the game unattended for a fixed number of frames and turns the outcome into an exit code.
 * RunAutoplay settles the options, fills the data directory, makes the host and hands both to a
 * session. There Begin works out the frame counts and opens the recording, StepFrame repeats
 * input, world step and checks, and Finish compares hashes and writes the reports. frame_ ties it
 * together: it stamps input, times relaunches and minutes, and goes into each state hash. A replay
 * takes the same path, with recorded events in place of the policy.
 */
#include "app/autoplay/AutoplaySession.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "app/autoplay/AutoplayHost.h"
#include "app/autoplay/HeadlessCity.h"
#include "app/autoplay/KillRun.h"
#include "app/autoplay/StateHash.h"
#include "app/autoplay/steps/DefaultSteps.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
// Limits printing only; the exit code comes from the checker, not from this count.
constexpr int kMaxPrintedFailures = 50;
// The policy's randomness is its own, apart from the world's, and differs from it.
constexpr uint64_t kPolicySalt = 0x5eed0f9a11ull;

std::string NewTempDir() {
    std::random_device rd;
    for (int i = 0; i < 100; ++i) {
        fs::path p = fs::temp_directory_path() / ("skyhop-autoplay-" + std::to_string(rd()));
        std::error_code ec;
        // create_directory returns false for a directory that already exists, so a name taken by
        // another run is passed over and a new one drawn.
        if (fs::create_directory(p, ec)) return p.string();
    }
    return (fs::temp_directory_path() / "skyhop-autoplay").string();
}

}  // namespace

// The files a run starts with, so its replay can start from the same ones.
std::map<std::string, std::string> ReadDataFiles(const std::string& dir) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    // With an error code the iterator does not throw: a directory that cannot be opened gives an
    // empty map. Subdirectories are not entered, so the bare file name is enough as a key.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        if (Storage::IsTempFileName(name)) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        files[name] = text.str();
    }
    return files;
}

AutoplaySession::AutoplaySession(AutoplayHost& host, const AppOptions& options, std::ostream& out, std::ostream& err,
                                 std::optional<Recording> replay)
    : host_(host),
      options_(options),
      out_(out),
      err_(err),
      replay_(std::move(replay)),
      input_(host),
      pilot_(input_),
      random_(options.seed ^ kPolicySalt) {
    pilot_.touch = options.touch;
    AddDefaultSteps(policy_);
    // Hash() is computed from these sections, so one whose content varies between identical runs
    // has to be removed after this call, or replays would not match.
    RegisterDefaultDumpSections(dumps_);
    // Wall-clock timings of the frame passes: measurements of the machine, not the game's state.
    dumps_.Unregister("perf");
    checker_.onFailure = [this](const InvariantFailure& f) {
        if (printedFailures_++ < kMaxPrintedFailures) err_ << f.Line() << std::endl;
    };
    input_.onEvent = [this](const InputEvent& e) { Fed(e); };
}

AutoplaySession::~AutoplaySession() = default;

void AutoplaySession::Fed(const InputEvent& e) {
    if (recorder_.isOpen()) recorder_.Event(e);
}

uint64_t AutoplaySession::Hash() { return StateHash(host_.world(), dumps_, frame_); }

bool AutoplaySession::Begin(std::string& error) {
    const double dt = host_.frameDt();
    // At a dt of 1/60 this is 3600. The floor of 1 keeps the modulo in StepFrame from dividing by
    // zero when a frame is longer than two minutes.
    framesPerMinute_ = std::max<int64_t>(1, std::llround(60.0 / dt));
    const double minutes = replay_ ? replay_->minutes : options_.minutes.value_or(kDefaultAutoplayMinutes);
    // A replay takes the recorded frame count as it stands instead of working it out again from
    // minutes. Otherwise 10 minutes at 1/60 give 36000 frames.
    totalFrames_ = replay_ ? replay_->frames : std::llround(minutes * 60.0 / dt);
    relaunchFrames_ = std::llround(options_.relaunchEveryMinutes.value_or(kDefaultRelaunchMinutes) * 60.0 / dt);
    if (!options_.recordPath.empty()) {
        Recording header;
        header.seed = options_.seed;
        header.fixedDt = dt;
        header.ads = options_.ads;
        header.width = options_.width;
        header.height = options_.height;
        header.touch = options_.touch;
        header.minutes = minutes;
        header.frames = totalFrames_;
        // startFiles has to be set before Begin, because the header is written from it here.
        header.files = startFiles;
        header.utcStart = host_.clockStart();
        header.dataDirCreated = host_.dataDirCreated();
        if (!recorder_.Open(options_.recordPath, header, error)) return false;
    }
    Attached();
    return true;
}

// Runs after every launch, the first included, since whatever refers to the world or to keys held
// in it is out of date once a new world exists.
void AutoplaySession::Attached() {
    checker_.Attach(host_.world());
    input_.ForgetHeld();
    policy_.OnRelaunch();
}

void AutoplaySession::Relaunch() {
    // Told to the recording as an event, so a replay relaunches at the same frame.
    InputEvent e;
    e.frame = frame_;
    e.kind = InputEvent::Kind::Relaunch;
    // In a replay this event came from the recording, so it is not fed a second time.
    if (!replay_) input_.Feed(e);
    // The order matters from here on. The checker lets go of the world before Quit destroys it,
    // and the save is read before Launch, when the new start could already change it. The
    // expectation is set last, once the checker is attached to the new world.
    checker_.Detach();
    host_.Quit();
    std::optional<SaveDataWrapper> saved = ReadSavedRecord(options_.dataDir.value_or(""));
    host_.Launch();
    Attached();
    checker_.ExpectRestored(std::move(saved));
}

bool AutoplaySession::StepFrame() {
    if (frame_ >= totalFrames_ || host_.quitRequested()) return false;
    input_.frame = frame_;
    if (replay_) {
        const std::vector<InputEvent>& events = replay_->events;
        // Several events can share a frame, so all that are due are fed before the world steps.
        // nextEvent_ only moves forward, so none is fed twice.
        while (nextEvent_ < events.size() && events[nextEvent_].frame <= frame_) {
            const InputEvent& e = events[nextEvent_++];
            if (e.kind == InputEvent::Kind::Relaunch) Relaunch();
            else input_.Feed(e);
        }
    } else {
        // With relaunchFrames_ at 18000 this fires at frames 18000, 36000 and so on, but not at 0,
        // where the game has just started. An interval of 0 turns relaunching off.
        if (relaunchFrames_ > 0 && frame_ > 0 && frame_ % relaunchFrames_ == 0) Relaunch();
        input_.BeginFrame();
        // Built after a possible relaunch, so it refers to the new world, and anew each frame, so
        // its button list is fresh. The time is a product rather than a running sum, which would
        // gather rounding errors.
        PlayContext c{host_.world(), input_, pilot_, random_, frame_, static_cast<double>(frame_) * host_.frameDt()};
        policy_.Tick(c);
    }
    host_.AdvanceFrame();
    // Raised between the step and the checks: input carries the index of the frame about to run,
    // while the checks and the minute see the number of frames completed. The first minute of 3600
    // frames closes after index 3599.
    ++frame_;
    checker_.Check(host_.world(), frame_, host_.frameDt());
    report_.Observe(host_.world());
    if (frame_ % framesPerMinute_ == 0) Minute();
    return true;
}

void AutoplaySession::Minute() {
    const int minute = static_cast<int>(frame_ / framesPerMinute_);
    // Taken once, so the report, the recording and the comparison below all use the same value.
    const uint64_t hash = Hash();
    const ProgressReport::Row& row = report_.EndMinute(host_.world(), minute, frame_, policy_.activeStep(), hash);
    out_ << ProgressReport::Line(row, report_.columns()) << std::endl;
    if (recorder_.isOpen()) recorder_.MinuteHash(minute, frame_, hash);
    if (replay_) {
        auto it = replay_->minuteHashes.find(minute);
        // The counter rises only when a hash differs, so just the first differing minute is
        // printed; later ones usually follow from it. Minutes absent from the recording are
        // skipped. The exit code is left to the final hash in Finish.
        if (it != replay_->minuteHashes.end() && it->second != hash && mismatches_++ == 0)
            err_ << "autoplay: the replay parts from its recording in minute " << minute << ": hash " << HashText(hash)
                 << ", recorded " << HashText(it->second) << std::endl;
    }
}

int AutoplaySession::Finish() {
    host_.Finished();
    finalHash_ = Hash();
    out_ << "autoplay: final state hash " << HashText(finalHash_) << " after " << frame_ << " frames" << std::endl;
    if (recorder_.isOpen()) recorder_.End(frame_, finalHash_);
    // Starts from the invariants and can only get worse: a failed comparison or an unwritten file
    // sets 1, and nothing sets it back to 0. One failure does not keep the later outputs from
    // being tried.
    int code = checker_.ok() ? 0 : 1;
    if (!checker_.ok())
        err_ << "autoplay: " << checker_.failures().size() << " invariant failure(s); the first at frame "
             << checker_.failures().front().frame << std::endl;
    // A recording without a final hash has nothing to compare, so the replay is then judged on the
    // remaining checks alone.
    if (replay_ && replay_->hasFinalHash) {
        if (replay_->finalHash != finalHash_) {
            err_ << "autoplay: the replay does not reproduce its recording: final hash " << HashText(finalHash_)
                 << ", recorded " << HashText(replay_->finalHash) << std::endl;
            code = 1;
        } else {
            out_ << "autoplay: the replay reproduces its recording" << std::endl;
        }
    }
    std::string error;
    if (!options_.reportPath.empty() && !report_.WriteCsv(options_.reportPath, error)) {
        err_ << "autoplay: " << error << std::endl;
        code = 1;
    }
    if (!options_.chartPath.empty() && !report_.WriteSvg(options_.chartPath, error)) {
        err_ << "autoplay: " << error << std::endl;
        code = 1;
    }
    return code;
}

int AutoplaySession::Run() {
    std::string error;
    if (!Begin(error)) {
        err_ << "autoplay: " << error << std::endl;
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    while (StepFrame()) {
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double simulated = static_cast<double>(frame_) * host_.frameDt();
    // As an example, 36000 frames at 1/60 are 600 simulated seconds; done in 20 seconds of wall
    // time they print as 30x.
    err_ << "autoplay: " << frame_ << " frames (" << simulated / 60.0 << " simulated minutes) in " << wall
         << " s of wall time, " << (wall > 0 ? simulated / wall : 0) << "x real time" << std::endl;
    return Finish();
}

int RunAutoplay(AppOptions options, std::ostream& out, std::ostream& err, AutoplayHostMaker* maker) {
    std::optional<Recording> replay;
    if (!options.replayPath.empty()) {
        Recording r;
        std::string error;
        if (!r.Load(options.replayPath, error)) {
            err << "autoplay: " << error << std::endl;
            return 1;
        }
        // The recording overrides the caller's options, because a different seed, step, screen
        // size or clock would lead the same input to another outcome. The fields are copied before
        // r is moved away below.
        options.seed = r.seed;
        options.fixedDt = r.fixedDt;
        options.ads = r.ads;
        options.width = r.width;
        options.height = r.height;
        options.touch = r.touch;
        options.utcStart = r.utcStart;
        options.dataDirCreated = r.dataDirCreated;
        replay = std::move(r);
    }
    // Touch play is a phone's: its world has the touch controls and no mouse.
    if (options.touch) options.mobile = true;
    // Must be noted before dataDir is filled in, since it later decides whether the directory is
    // deleted.
    const bool ownDir = !options.dataDir;
    if (ownDir) options.dataDir = NewTempDir();
    if (replay) {
        for (const auto& [name, text] : replay->files) {
            // The stream closes at the end of each pass, so the files are complete before a host
            // is made. Files of the same name are overwritten; others in a named directory stay.
            std::ofstream f(fs::path(*options.dataDir) / name, std::ios::binary | std::ios::trunc);
            f << text;
        }
    }
    int code;
    if (options.killRun) {
        code = RunKillRun(options, out, err);
    } else {
        if (!options.fixedDt) options.fixedDt = kDefaultFixedDt;
        // Read before the host exists, because a launched game may change these files and the
        // recording needs them as they were.
        std::map<std::string, std::string> files = ReadDataFiles(*options.dataDir);
        // Declared before the session, which keeps a reference to it and so must be destroyed
        // first. Both are gone by the end of this block, before the directory is removed.
        std::unique_ptr<AutoplayHost> host = maker ? maker->Make(options) : std::make_unique<HeadlessCity>(options);
        AutoplaySession session(*host, options, out, err, std::move(replay));
        session.startFiles = std::move(files);
        code = session.Run();
    }
    // Only a directory made here is deleted; one the caller named is kept with its contents. The
    // error code keeps a failed removal from throwing, so the run's own result is still returned.
    if (ownDir) {
        std::error_code ec;
        fs::remove_all(*options.dataDir, ec);
    }
    return code;
}

}  // namespace sky
