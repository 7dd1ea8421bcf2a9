/*
 * Runs the program from checked options to exit code. Start opens the display, begins opening the
 * sound card and builds the city; Run then hands over to a script, a benchmark or the plain frame
 * loop. The loop and the script's frames go through Frame, which adopts the sound device, polls
 * events, steps the world, draws and swaps, while the benchmark's measured loop does its own
 * stepping to time the parts. A null window_ and renderer_ mark a headless run, so code that draws
 * checks them first.
 */
#include "app/App.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <epoxy/gl.h>
#include <iostream>
#include <vector>

#include "app/CityWorld.h"
#include "app/Screenshot.h"
#include "app/UiRenderer.h"
#include "app/SdlMixerAudioDevice.h"
#include "app/WatchedAutoplay.h"
#include "app/Window.h"
#include "app/automation/ScriptRunner.h"
#include "app/autoplay/AutoplaySession.h"
#ifdef __EMSCRIPTEN__
#include "app/web/WebPage.h"
#endif
#include "app/render/Renderer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBookClips.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/text/Format.h"

namespace sky {
namespace {

// The signal handler does nothing but set this flag; the loops notice it through quitRequested
// between frames and end normally.
std::atomic<bool> g_interrupted{false};
void OnSignal(int) { g_interrupted = true; }

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {}

// Defined here, where the types that the header only forward-declares are complete, as unique_ptr
// needs for deletion.
App::~App() = default;

bool App::quitRequested() const { return quit_ || g_interrupted; }

// Returns false only when the app must stop. With no display and no need for pixels, it switches
// to headless and reports success, leaving window_ and renderer_ null.
bool App::OpenDisplay() {
    const bool wantsPixels = !options_.screenshotPath.empty() || options_.benchmarkFrames.has_value();
    Window::Options wo;
    wo.width = options_.width;
    wo.height = options_.height;
    wo.acceptOffscreen = wantsPixels;  // a picture or a measurement is worth drawing unseen
    Window::Status status;
    std::string error;
    window_ = Window::Open(wo, status, error);
    if (!window_) {
        if (status == Window::Status::NoDisplay && !wantsPixels) {
            std::fprintf(stderr, "skyhop: %s; running a short headless demo instead "
                                 "(SDL_VIDEODRIVER=offscreen draws without a display)\n", error.c_str());
            // BuildWorld, the sound start and RunFrames read this option later, so changing it
            // here turns the whole run headless. The time limit is added only when the user gave
            // none.
            options_.headless = true;
            if (!options_.frames && !options_.seconds) options_.seconds = kFallbackDemoSeconds;
            return true;
        }
        std::fprintf(stderr, "skyhop: %s\n", error.c_str());
        return false;
    }
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->Init(window_->profile(), error)) {
        std::fprintf(stderr, "skyhop: the renderer cannot start: %s\n", error.c_str());
        return false;
    }
    ui_ = std::make_unique<UiRenderer>();
    if (!ui_->Init(window_->sdlWindow(), window_->glContext(), window_->profile(), error)) {
        // The game still plays without its HUD; a developer sees why.
        std::fprintf(stderr, "skyhop: the UI is not drawn: %s\n", error.c_str());
        ui_.reset();
    }
    // The wall clock drives only a visible window without a fixed step; other runs advance by dt_
    // and do not depend on drawing speed.
    realTime_ = !window_->offscreen() && !options_.fixedDt;
    return true;
}

void App::BuildWorld() {
    world_ = CreateCityWorld(options_, options_.headless);
    // On screen the first frame does not wait for the navigation bake. Runs that must come
    // out the same every time (headless, screenshots, scripts) keep it in the load, and so
    // does the frame benchmark, whose frames a bake behind them would slow.
    if (auto* nav = world_->GetSystem<NavigationSystem>())
        nav->asyncBake = !options_.headless && options_.screenshotPath.empty() && options_.scriptPath.empty() &&
                         !options_.benchmarkFrames;
#ifdef __EMSCRIPTEN__
    WebPage::WatchStorage(*world_);  // before the city loads: its first saves count too
#endif
    UpdateScreenSize();
    if (window_) {
        // Installed after the world exists because the handler dereferences world_. The UI sees
        // each event first, and Input receives it as well. Both window and drawable sizes are
        // passed, since they can differ on high-density displays.
        window_->onEvent = [this](const SDL_Event& e) {
            if (ui_) ui_->ProcessEvent(e);
            if (Input* in = world_->GetSystem<Input>())
                feeder_.Feed(e, *in, window_->width(), window_->height(), window_->drawableWidth(),
                             window_->drawableHeight());
        };
    }
    LoadCity(*world_);
    RegisterDefaultDumpSections(dumps_);
}

void App::StartOpeningSound() {
    auto open = [] {
        OpenedSound opened;
        opened.device = SdlMixerAudioDevice::Open(opened.error);
        return opened;
    };
#ifdef __EMSCRIPTEN__
    // A deferred task does not run until its result is asked for, which happens in the first
    // frame.
    soundOpening_ = std::async(std::launch::deferred, open);  // the page has one thread
#else
    soundOpening_ = std::async(std::launch::async, open);
#endif
}

void App::AdoptSoundWhenReady() {
    // Polls without blocking. A deferred future reports deferred, not timeout, so it falls through
    // to get(), which runs the opening right there. After get() the future is no longer valid, so
    // later frames return at once.
    if (!soundOpening_.valid() || soundOpening_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
        return;
    OpenedSound opened = soundOpening_.get();
    // The game never depends on hearing it: without a card it stays on the silent device.
    if (!opened.device) {
        Log::Warning("[Audio] Звуковое устройство недоступно, играем без звука: " + opened.error);
        return;
    }
    if (auto* audio = world_->GetSystem<AudioSystem>()) audio->AdoptDevice(std::move(opened.device));
}

void App::UpdateScreenSize() {
    int w = window_ ? window_->drawableWidth() : options_.width;
    int h = window_ ? window_->drawableHeight() : options_.height;
    SetCityScreenSize(*world_, w, h);
}

void App::Draw() {
    if (!renderer_) return;
    {
        // The inner scope ends this timer before the UI one starts, which keeps the two passes'
        // timings apart.
        PassTimer timer(world_->frameTimings, FramePass::Render);
        renderer_->Render(*world_, window_->drawableWidth(), window_->drawableHeight());
    }
    PassTimer timer(world_->frameTimings, FramePass::UI);
    if (ui_) ui_->Draw(*world_, window_->drawableWidth(), window_->drawableHeight(), renderer_.get());
    renderer_->PresentScene();  // without a UI (else it was shown under it)
}

void App::Frame(double dt) {
    AdoptSoundWhenReady();
    if (window_) {
        if (!window_->PollEvents()) quit_ = true;
        UpdateScreenSize();
    }
    world_->Step(dt);
    // Counted before the screenshot check, so Finished() includes this frame: with --frames 10 the
    // picture is taken in the tenth.
    ++framesRun_;
    Draw();
    if (renderer_ && !options_.screenshotPath.empty() && !screenshotTaken_) {
        // Without --at: the last frame, and a run with no end stops after its first.
        const bool unbounded = !options_.frames && !options_.seconds;
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // land just under the requested moment and delay the shot by a frame.
        bool due = options_.screenshotAt ? world_->time.unscaledTime + 1e-9 >= *options_.screenshotAt
                                         : unbounded || Finished();
        if (due) {
            // Set before writing, so a failed write is not tried again on the next frame; the
            // error text makes RunFrames return 1.
            screenshotTaken_ = true;
            auto px = Screenshot::ReadFramebuffer(window_->drawableWidth(), window_->drawableHeight());
            if (!Screenshot::WritePng(options_.screenshotPath, window_->drawableWidth(), window_->drawableHeight(), px,
                                      screenshotError_))
                quit_ = true;
        }
    }
    if (window_) window_->Swap();
    if (framesRun_ == 1)
        Log::Info("App: первый кадр через " + text::Fixed(Ms(std::chrono::steady_clock::now() - startedAt_), 1) +
                  " мс после запуска (окно и рендерер " + text::Fixed(displayMs_, 1) + " мс, мир " +
                  text::Fixed(worldMs_, 1) + " мс)");
}

// Scripts advance by the fixed dt_ even in a real-time window, so a given number of frames covers
// the same game time.
void App::AdvanceFrame() { Frame(dt_); }

bool App::SaveScreenshot(const std::string& path, std::string& error) {
    if (!renderer_) {
        error = "nothing is drawn";
        return false;
    }
    // Draw the current state again rather than read a buffer that was already swapped.
    Draw();
    auto px = Screenshot::ReadFramebuffer(window_->drawableWidth(), window_->drawableHeight());
    return Screenshot::WritePng(path, window_->drawableWidth(), window_->drawableHeight(), px, error);
}

// Whichever limit is reached first ends the run; with neither set this stays false.
bool App::Finished() const {
    if (options_.frames && framesRun_ >= *options_.frames) return true;
    if (options_.seconds && world_->time.unscaledTime + 1e-9 >= *options_.seconds) return true;
    return false;
}

int App::RunFrames() {
    const bool unbounded = !options_.frames && !options_.seconds;
    const bool stopAfterShot = unbounded && !options_.screenshotPath.empty();
    if (unbounded && options_.headless)
        std::fprintf(stderr, "skyhop: running headless until interrupted (--frames or --seconds stop it)\n");
    // Restarts the clock so that time spent before the loop does not count towards the first
    // frame.
    lastFrame_ = std::chrono::steady_clock::now();
    while (!quitRequested() && !Finished() && !(stopAfterShot && screenshotTaken_)) TimedFrame();
    if (!screenshotError_.empty()) {
        std::fprintf(stderr, "skyhop: screenshot failed: %s\n", screenshotError_.c_str());
        return 1;
    }
    // Ending before the requested moment is an error, unless the user or a signal stopped the run.
    if (!options_.screenshotPath.empty() && !screenshotTaken_ && !quitRequested()) {
        std::fprintf(stderr, "skyhop: the run ended at %.3f s, before the screenshot at %.3f s\n",
                     world_->time.unscaledTime, options_.screenshotAt.value_or(0));
        return 1;
    }
    std::fprintf(stderr, "skyhop: %lld frames, %.3f s\n", static_cast<long long>(framesRun_),
                 world_->time.unscaledTime);
    return 0;
}

void App::TimedFrame() {
    double dt = dt_;
    if (realTime_) {
        auto now = std::chrono::steady_clock::now();
        // Caps the step at 0.1 s: after a 2 s stall the world moves on by 0.1 s instead of making
        // one huge jump.
        dt = std::min(0.1, std::chrono::duration<double>(now - lastFrame_).count());
        lastFrame_ = now;
    }
    Frame(dt);
}

int App::RunScript() {
    ScriptRunner runner(*this, dumps_, std::cout, std::cerr);
    RegisterBuiltinCommands(runner);
    return runner.RunFile(options_.scriptPath);
}

// Measures after ten unmeasured frames. Three clocks run side by side: wall time per frame, time
// inside the world step, and processor time for the process.
int App::RunBenchmark() {
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < 10; ++i) Frame(dt_);  // warm caches, upload meshes, compile shader variants
    // Waits for the warm-up's GPU work, which would otherwise be charged to the first measured
    // frames.
    if (renderer_) glFinish();
    const int64_t frames = *options_.benchmarkFrames;
    // Each frame's time from the end of the one before, swap included: the swap waits while
    // two frames are in flight, so this is the paced rate a player would see.
    std::vector<double> paced;
    paced.reserve(static_cast<size_t>(frames));
    Clock::duration step{};
    const std::clock_t cpuStart = std::clock();
    const auto start = Clock::now();
    auto last = start;
    for (int64_t i = 0; i < frames && !quitRequested(); ++i) {
        world_->Step(dt_);
        // last still holds the end of the previous frame, so this adds just the world step, before
        // any drawing.
        step += Clock::now() - last;
        if (renderer_) {
            Draw();
            window_->Swap();
            window_->PollEvents();
        }
        const auto now = Clock::now();
        paced.push_back(Ms(now - last));
        last = now;
    }
    // The last frames still in flight belong to the run.
    if (renderer_) glFinish();
    // The wait for the GPU goes to the last frame, keeping the per-frame times in line with the
    // total, which includes it too.
    if (!paced.empty()) paced.back() += Ms(Clock::now() - last);
    const double total = Ms(Clock::now() - start);
    const double cpu = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    // At least 1, so the averages do not divide by zero when the run is interrupted before its
    // first measured frame.
    const double n = std::max<double>(1.0, static_cast<double>(paced.size()));
    std::vector<double> sorted = paced;
    std::sort(sorted.begin(), sorted.end());
    // For 10 frames the index is 9, the slowest one; the min keeps the index inside the array.
    const double p95 = sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, static_cast<size_t>(0.95 * n))];
    std::printf("benchmark: %zu frames at %dx%d%s: %.2f ms per paced frame (%.1f fps), 95th percentile %.2f ms; "
                "world step %.4f ms; CPU %.2f ms per frame over all threads\n",
                paced.size(), options_.width, options_.height, renderer_ ? "" : " headless", total / n,
                1000.0 * n / total, p95, Ms(step) / n, cpu / n);
    if (renderer_) {
        const RenderStats& s = renderer_->stats();
        std::printf("benchmark: %zu draw calls, %zu instances, %zu triangles, %zu culled; 3D at %.2f of the "
                    "resolution; %s\n",
                    s.drawCalls, s.instances, s.triangles, s.culled, s.renderScale, window_->glDescription().c_str());
    }
    return 0;
}

int App::Run() {
    // Zero and above are exit codes, so only -1 carries on.
    if (int code = Start(); code >= 0) return code;
    if (!options_.scriptPath.empty()) {
        // A script first brings the game to the view worth timing (past the start's dialogs).
        const int code = RunScript();
        // The benchmark follows only a script that succeeded and did not ask to quit.
        if (code != 0 || !options_.benchmarkFrames || quitRequested()) return code;
        return RunBenchmark();
    }
    if (options_.benchmarkFrames) return RunBenchmark();
    return RunFrames();
}

// Exit code 2 means bad options or an unusable data directory, 1 a display that failed to open.
// Autoplay returns from here with its own result, before any window or world of this object is
// made.
int App::Start() {
    std::string error;
    if (!options_.Validate(error)) {
        std::fprintf(stderr, "skyhop: %s\n", error.c_str());
        return 2;
    }
    if (!options_.PrepareDataDir(error)) {
        std::fprintf(stderr, "skyhop: %s\n", error.c_str());
        return 2;
    }
    // The autoplayer plays at a fixed frame time, on a world of its own: headless, or
    // shown in a window for a person to watch.
    if (options_.autoplays())
        return options_.headless || options_.killRun ? RunAutoplay(options_, std::cout, std::cerr)
                                                     : RunWatchedAutoplay(options_, std::cout, std::cerr);
    SoundBookClips::Instance().Prefetch();  // made while the window opens
    const auto displayStart = std::chrono::steady_clock::now();
    if (!options_.headless && !OpenDisplay()) return 1;
    // Headless is tested again because OpenDisplay may have just switched it on.
    if (!options_.headless) StartOpeningSound();
    dt_ = options_.fixedDt.value_or(kDefaultFixedDt);
    // Installed before the long world build, so an interrupt during loading is remembered and ends
    // the run at the first loop check.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    const auto worldStart = std::chrono::steady_clock::now();
    displayMs_ = Ms(worldStart - displayStart);
    BuildWorld();
    worldMs_ = Ms(std::chrono::steady_clock::now() - worldStart);
    // Set again after loading for callers that go straight to TimedFrame; otherwise the first step
    // would include the load time, up to the cap.
    lastFrame_ = std::chrono::steady_clock::now();
    return -1;
}

}  // namespace sky
