/*
 * Turns argv into an AppOptions with CLI11. Options with a plain default are bound straight to
 * their field, which keeps that default when the option is absent. Those held in a std::optional
 * are parsed into locals first and copied after a successful parse, only if they were given. The
 * result tells the caller to go on or to exit with a code.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace sky {

int ParseCommandLine(int argc, char** argv, AppOptions& o) {
    CLI::App cli{"skyhop: climb a city of skyscrapers, one jump at a time"};
    cli.set_help_flag("-h,--help", "Print this help and exit");
    // Starting values for the parser, not defaults of the app: an option that was not given never
    // copies its local to o.
    int64_t frames = 0, benchmark = 0;
    double seconds = 0, fixedDt = 0, at = 0, minutes = 0, relaunchEvery = 0, speed = 1;
    int killRun = 0;
    std::string dataDir;
    cli.add_flag("--headless", o.headless, "Run without a window; the frames are the same, nothing is drawn");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames");
    auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after S seconds of game time");
    auto* dtOpt = cli.add_option("--fixed-dt", fixedDt, "Seconds per frame (default 1/60 without a display)");
    auto* dataDirOpt = cli.add_option("--data-dir", dataDir, "Directory for saves and settings (made when missing)");
    cli.add_option("--seed", o.seed, "Seed of the world's randomness");
    cli.add_flag("--mobile", o.mobile, "Behave as on a phone (touch controls)");
    cli.add_option("--width", o.width, "Window width in pixels (default 1280)");
    cli.add_option("--height", o.height, "Window height in pixels (default 720)");
    cli.add_option("--screenshot", o.screenshotPath, "Save a frame as PNG (the last one, or the one at --at)");
    auto* atOpt = cli.add_option("--at", at, "Game time in seconds of the --screenshot frame");
    cli.add_option("--script", o.scriptPath, "Run an automation script (JSON lines), then exit");
    cli.add_option("--ads", o.ads, "Simulated ad network: fill (default), nofill (no load fills) or fail (no show displays)");
    cli.add_option("--hook-watchdog-ms", o.hookWatchdogMs,
                   "Log any component hook that runs longer than this many ms (default 0: off)");
    auto* benchOpt = cli.add_option("--benchmark-frames", benchmark, "Time N frames (after --script, when given), print the frame rate and exit");
    cli.add_flag("--autoplay", o.autoplay, "Let the game play itself headless, checking itself every frame");
    auto* minutesOpt = cli.add_option("--minutes", minutes, "Simulated minutes of --autoplay (default 5)");
    cli.add_option("--report", o.reportPath, "Write the autoplay progression, a line per minute, as CSV");
    cli.add_option("--chart", o.chartPath, "Draw the autoplay wins and height over time as SVG");
    cli.add_option("--record", o.recordPath, "Write the autoplay seed and every input event to a file");
    // --replay and --kill-run each make autoplays() true, so neither needs --autoplay beside it.
    cli.add_option("--replay", o.replayPath, "Play a --record file back instead of the autoplay policy");
    auto* relaunchOpt =
        cli.add_option("--relaunch-every", relaunchEvery, "Simulated minutes between autoplay relaunches (default 3, 0: none)");
    cli.add_flag("--touch", o.touch, "Let --autoplay play with touches only, on a phone's controls");
    auto* speedOpt = cli.add_option("--speed", speed, "With a window: --autoplay at this many times real speed (default 1)");
    auto* killOpt = cli.add_option("--kill-run", killRun, "Kill the game N times while it saves; check every next start");
    // CallForHelp derives from ParseError, so it must be caught first; otherwise --help would end
    // with 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // exit prints the message, and its own code is dropped so that every parse error gives 2.
        cli.exit(e);
        return 2;
    }
    // An option tests true when it appeared on the command line. So --frames 0 sets o.frames to 0,
    // which Validate refuses, while no --frames leaves it unset and the run unlimited by frames.
    if (*framesOpt) o.frames = frames;
    if (*secondsOpt) o.seconds = seconds;
    if (*dtOpt) o.fixedDt = fixedDt;
    if (*atOpt) o.screenshotAt = at;
    if (*benchOpt) o.benchmarkFrames = benchmark;
    // An empty name stays a set value, distinct from unset, so Validate can refuse it instead of
    // the default directory being used.
    if (*dataDirOpt) o.dataDir = dataDir;
    if (*minutesOpt) o.minutes = minutes;
    // Left unset when absent, so the 0 in the local is not mistaken for a request for no
    // relaunches.
    if (*relaunchOpt) o.relaunchEveryMinutes = relaunchEvery;
    if (*killOpt) o.killRun = killRun;
    if (*speedOpt) o.speed = speed;
    // Negative because 0 is already the exit code after --help; AutoplayMain exits on any code of
    // 0 or more.
    return -1;
}

}  // namespace sky
