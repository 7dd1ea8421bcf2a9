// skyhop's entry point: the command line, then the app.
#include <SDL2/SDL.h>

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/App.h"

int main(int argc, char** argv) {
    sky::AppOptions o;
    CLI::App cli{"skyhop: climb a city of skyscrapers, one jump at a time"};
    cli.set_help_flag("-h,--help", "Print this help and exit");
    int64_t frames = 0, benchmark = 0;
    double seconds = 0, fixedDt = 0, at = 0;
    cli.add_flag("--headless", o.headless, "Run without a window; the frames are the same, nothing is drawn");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after S seconds of game time")
                           ->check(CLI::PositiveNumber);
    auto* dtOpt = cli.add_option("--fixed-dt", fixedDt, "Seconds per frame (default 1/60 without a display)")
                      ->check(CLI::Range(1e-6, 1.0));
    cli.add_option("--data-dir", o.dataDir, "Directory for saves and settings");
    cli.add_option("--seed", o.seed, "Seed of the world's randomness");
    cli.add_flag("--mobile", o.mobile, "Behave as on a phone (touch controls)");
    cli.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(64, 8192));
    cli.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(64, 8192));
    cli.add_option("--screenshot", o.screenshotPath, "Save a frame as PNG (the last one, or the one at --at)");
    auto* atOpt = cli.add_option("--at", at, "Game time in seconds of the --screenshot frame")
                      ->check(CLI::NonNegativeNumber);
    cli.add_option("--script", o.scriptPath, "Run an automation script (JSON lines)")->check(CLI::ExistingFile);
    auto* benchOpt = cli.add_option("--benchmark-frames", benchmark, "Time N frames, print the frame rate and exit")
                         ->check(CLI::PositiveNumber);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return 2;
    }
    if (*framesOpt) o.frames = frames;
    if (*secondsOpt) o.seconds = seconds;
    if (*dtOpt) o.fixedDt = fixedDt;
    if (*atOpt) o.screenshotAt = at;
    if (*benchOpt) o.benchmarkFrames = benchmark;
    int code;
    {
        sky::App app(o);
        code = app.Run();
    }
    SDL_Quit();
    return code;
}
