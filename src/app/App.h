#pragma once
#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/InputFeeder.h"
#include "app/automation/DumpRegistry.h"
#include "app/automation/ScriptHost.h"
#include "platform/audio/AudioDevice.h"

namespace sky {

class World;
class Window;
class Renderer;
class UiRenderer;

// The executable's life: a window and renderer (or none when headless), the world
// with the default city, and the frame loop, a script or a benchmark driving it.
class App : public ScriptHost {
public:
    explicit App(AppOptions options);
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The process exit code: 0 after a normal end.
    int Run();
    // Run's first half: the options checked, the display and the world up. -1 when the
    // app goes on, else the exit code. The browser build then calls TimedFrame from
    // the page's animation frames instead of a loop.
    int Start();
    // One frame of real time (or of --fixed-dt when the clock is not real).
    void TimedFrame();

    // ScriptHost
    World& world() override { return *world_; }
    void AdvanceFrame() override;
    double frameDt() const override { return dt_; }
    bool canScreenshot() const override { return renderer_ != nullptr; }
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    bool quitRequested() const override;

    DumpRegistry& dumps() { return dumps_; }

private:
    bool OpenDisplay();
    void BuildWorld();
    // The sound card when there is one, opened off the start-up path (without a card, the
    // driver's probing alone took a tenth of a second); the world plays on its silent
    // device until the card is adopted at the start of a frame, and keeps it otherwise.
    void StartOpeningSound();
    void AdoptSoundWhenReady();
    int RunFrames();
    int RunScript();
    int RunBenchmark();
    // Input, one world step, drawing; the CLI screenshot is taken before the swap.
    void Frame(double dt);
    void Draw();
    // The camera and the UI lay out for the drawable (or --width x --height headless).
    void UpdateScreenSize();
    bool Finished() const;

    AppOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UiRenderer> ui_;  // destroyed before the window: it holds GL objects
    DumpRegistry dumps_;
    InputFeeder feeder_;
    double dt_ = kDefaultFixedDt;
    bool realTime_ = false;
    bool quit_ = false;
    int64_t framesRun_ = 0;
    bool screenshotTaken_ = false;
    std::string screenshotError_;
    std::chrono::steady_clock::time_point lastFrame_;
    // From the app's construction to its first frame on screen, logged once.
    std::chrono::steady_clock::time_point startedAt_ = std::chrono::steady_clock::now();
    double displayMs_ = 0, worldMs_ = 0;  // of it: opening the window and renderer, building the city
    struct OpenedSound {
        std::unique_ptr<AudioDevice> device;
        std::string error;
    };
    // Last: a card still opening is waited for before anything else goes.
    std::future<OpenedSound> soundOpening_;
};

}  // namespace sky
