/*
 * Plays an autoplay session in a real window at a chosen pace, with an optional screenshot.
 * RunWatchedAutoplay opens the window, hands it through WatchedMaker to a WatchedCity, and lets
 * RunAutoplay drive that host. Each frame steps the city, polls events, draws, takes the picture
 * if it is due, swaps and then waits. The Shot lives in the maker, so it can still be read after
 * the host is gone, and a failed one overrides the run's exit code.
 */
#include "app/WatchedAutoplay.h"

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "app/Screenshot.h"
#include "app/UiRenderer.h"
#include "app/Window.h"
#include "app/autoplay/AutoplaySession.h"
#include "app/autoplay/HeadlessCity.h"
#include "app/render/Renderer.h"

namespace sky {
namespace {

using Clock = std::chrono::steady_clock;

// What became of the --screenshot, told back after the host has gone with its run.
struct Shot {
    bool taken = false;
    std::string error;
};

// The headless city, drawn into a window after each of its frames and held back to
// the wanted pace; a relaunch gets a fresh renderer, as a new start of the app would.
class WatchedCity final : public AutoplayHost {
public:
    WatchedCity(const AppOptions& options, std::unique_ptr<Window> window, Shot& shot)
        : options_(options), shot_(shot), window_(std::move(window)), city_(options), speed_(options.speed.value_or(1)) {
        StartRenderers();
        start_ = Clock::now();
    }

    World& world() override { return city_.world(); }
    double frameDt() const override { return city_.frameDt(); }
    double clockStart() const override { return city_.clockStart(); }
    std::optional<int64_t> dataDirCreated() const override { return city_.dataDirCreated(); }
    // A failed renderer start also lands in shot_.error, so it asks for an end just as a closed
    // window does.
    bool quitRequested() const override { return closed_ || !shot_.error.empty(); }
    void Quit() override { city_.Quit(); }
    void Launch() override {
        city_.Launch();
        StartRenderers();
    }

    void AdvanceFrame() override {
        city_.AdvanceFrame();
        ++frames_;
        if (!window_->PollEvents()) closed_ = true;
        Draw();
        const double played = static_cast<double>(frames_) * city_.frameDt();
        // The tolerance absorbs rounding: at 1/60 s a frame, a shot at 2 s is taken on frame 120.
        if (!options_.screenshotPath.empty() && !shot_.taken && options_.screenshotAt &&
            played + 1e-9 >= *options_.screenshotAt)
            TakeShot();
        // Comes after TakeShot, because the back buffer's contents are undefined once swapped.
        window_->Swap();
        // The pace: played seconds over real ones; a frame late is not made up with a rush.
        const auto due = start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(played / speed_));
        const auto now = Clock::now();
        // Early frames sleep. A frame 400 ms late moves start_ on by 150 ms, so at most 250 ms of
        // lag is left to catch up.
        if (due > now) std::this_thread::sleep_until(due);
        else if (now - due > std::chrono::milliseconds(250)) start_ += now - due - std::chrono::milliseconds(250);
    }

    // The last frame's picture, when the run asked for one without a time: drawn again, unstepped.
    void Finished() override {
        // A timed shot that was not reached stays untaken, and RunWatchedAutoplay reports it.
        if (options_.screenshotPath.empty() || shot_.taken || options_.screenshotAt) return;
        Draw();
        TakeShot();
    }

private:
    void Draw() {
        const int w = window_->drawableWidth(), h = window_->drawableHeight();
        if (renderer_) renderer_->Render(city_.world(), w, h);
        if (ui_) ui_->Draw(city_.world(), w, h, renderer_.get());
        if (renderer_) renderer_->PresentScene();  // without a UI
    }
    void StartRenderers() {
        std::string error;
        renderer_ = std::make_unique<Renderer>();
        if (!renderer_->Init(window_->profile(), error)) {
            shot_.error = "the renderer cannot start: " + error;
            renderer_.reset();
        }
        // The UI is kept across a relaunch; one that failed to start is null and is tried again.
        // Its failure does not request an end, unlike the renderer's.
        if (!ui_) {
            ui_ = std::make_unique<UiRenderer>();
            if (!ui_->Init(window_->sdlWindow(), window_->glContext(), window_->profile(), error)) ui_.reset();
        }
    }
    void TakeShot() {
        // Set before writing, so a failed write is not tried again on the next frame.
        shot_.taken = true;
        const int w = window_->drawableWidth(), h = window_->drawableHeight();
        if (!Screenshot::WritePng(options_.screenshotPath, w, h, Screenshot::ReadFramebuffer(w, h), shot_.error) &&
            shot_.error.empty())
            shot_.error = "cannot write " + options_.screenshotPath;
    }

    AppOptions options_;
    Shot& shot_;
    // Declared before both renderers so that it is destroyed after them, while they may still need
    // its GL context.
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UiRenderer> ui_;
    HeadlessCity city_;
    // Played seconds per real second: at 2, ten played seconds are due five seconds after start_.
    double speed_;
    Clock::time_point start_;
    // Not reset by Launch, so the pace and the screenshot time run on across relaunches.
    int64_t frames_ = 0;
    bool closed_ = false;
};

class WatchedMaker final : public AutoplayHostMaker {
public:
    explicit WatchedMaker(std::unique_ptr<Window> window) : window_(std::move(window)) {}
    std::unique_ptr<AutoplayHost> Make(const AppOptions& options) override {
        // Gives the window away, so one maker can supply one host.
        return std::make_unique<WatchedCity>(options, std::move(window_), shot);
    }
    Shot shot;

private:
    std::unique_ptr<Window> window_;
};

}  // namespace

int RunWatchedAutoplay(const AppOptions& options, std::ostream& out, std::ostream& err) {
    Window::Options wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.title = "skyhop autoplay";
    wo.acceptOffscreen = !options.screenshotPath.empty();
    Window::Status status;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(wo, status, error);
    if (!window) {
        // Headless play steps in only when there is no display and no picture was asked for, since
        // a picture needs a window to draw into.
        if (status != Window::Status::NoDisplay || !options.screenshotPath.empty()) {
            err << "skyhop: " << error << std::endl;
            return 1;
        }
        err << "skyhop: " << error << "; the autoplayer plays headless instead" << std::endl;
        AppOptions headless = options;
        headless.headless = true;
        return RunAutoplay(headless, out, err);
    }
    WatchedMaker maker(std::move(window));
    int code = RunAutoplay(options, out, err, &maker);
    // Checked before taken, which is true even when the write failed.
    if (!maker.shot.error.empty()) {
        err << "skyhop: screenshot failed: " << maker.shot.error << std::endl;
        return 1;
    }
    if (!options.screenshotPath.empty() && !maker.shot.taken) {
        err << "skyhop: the run ended before the screenshot at " << options.screenshotAt.value_or(0) << " s" << std::endl;
        return 1;
    }
    return code;
}

}  // namespace sky
