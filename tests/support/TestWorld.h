#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sky {
class AnalyticsSystem;
class RecordingAudioDevice;
class ScriptedAdsSdk;
class RecordingPrimaryAnalyticsBackend;
class RecordingSecondaryAnalyticsBackend;
class Storage;
class Input;
class ScriptedInput;
class UISystem;
}  // namespace sky

namespace sky::test {

// A headless world with a fixed frame time, a temporary data directory and log
// capture. Engine systems are installed as in the app.
class TestWorld {
public:
    explicit TestWorld(double frameDt = 1.0 / 60.0, uint64_t seed = 12345);
    // On an existing data directory, which outlives this world (a relaunch of the game).
    TestWorld(const std::filesystem::path& sharedDataDir, double frameDt = 1.0 / 60.0, uint64_t seed = 12345);
    ~TestWorld();

    // A new empty folder under the system's temporary directory.
    static std::filesystem::path NewTempDir();
    // The navigation mesh cache every test world uses unless a test picks its own.
    static std::filesystem::path SharedNavCacheDir();

    World& world() { return *world_; }
    World* operator->() { return world_.get(); }
    CaptureSink& log() { return log_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    double frameDt() const { return frameDt_; }
    // Every request the world's audio made, in order.
    RecordingAudioDevice& audio();
    Storage& storage();
    Input& input();
    UISystem& ui();
    // A script installed as the input's source on first use.
    ScriptedInput& script();
    // The world's ads SDK: a scripted one, installed at construction.
    ScriptedAdsSdk& ads();
    // Recording analytics back ends, both already started, as after the app's start-up.
    AnalyticsSystem& analytics();
    RecordingPrimaryAnalyticsBackend& primaryAnalytics();
    RecordingSecondaryAnalyticsBackend& secondaryAnalytics();

    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of unscaled time have passed.
    void Advance(double seconds);
    void Load(const SceneBuilder& builder) { world_->LoadScene(builder); }

private:
    void Install();
    CaptureSink log_;
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = true;
    double frameDt_;
    std::unique_ptr<World> world_;
    std::shared_ptr<ScriptedInput> script_;
};

}  // namespace sky::test
