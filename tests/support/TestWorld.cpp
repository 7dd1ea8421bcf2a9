/*
 * Builds and tears down the headless world that tests run in. Both constructors settle the data
 * directory first and then share Install, which adds the engine systems and puts recording or
 * scripted back ends under audio, ads and analytics. The accessors look a system up in the world
 * and cast to the type Install chose, so they depend on its choices. Time moves only by whole
 * frames of one fixed length.
 */
#include "support/TestWorld.h"

#include <atomic>
#include <cmath>
#include <unistd.h>

#include "platform/EngineSystems.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ads/ScriptedAdsSdk.h"
#include "platform/analytics/AnalyticsSystem.h"
#include "platform/analytics/RecordingPrimaryAnalyticsBackend.h"
#include "platform/analytics/RecordingSecondaryAnalyticsBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/storage/Storage.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/ui/UISystem.h"

namespace sky::test {

// The process id keeps parallel test processes apart and the atomic counter keeps apart the worlds
// of one process. Leftovers under the same name, possible once a process id is reused, are removed
// first so that the folder starts empty.
std::filesystem::path TestWorld::NewTempDir() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path() /
                ("skyhop-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    return base;
}

// Carries no process id or counter, since it is meant to be shared; the user id gives each user of
// the machine a folder of their own.
std::filesystem::path TestWorld::SharedNavCacheDir() {
    return std::filesystem::temp_directory_path() / ("skyhop-test-navcache-" + std::to_string(::getuid()));
}

TestWorld::TestWorld(double frameDt, uint64_t seed) : dataDir_(NewTempDir()), frameDt_(frameDt) {
    world_ = std::make_unique<World>(seed);
    Install();
}

TestWorld::TestWorld(const std::filesystem::path& sharedDataDir, double frameDt, uint64_t seed)
    : dataDir_(sharedDataDir), ownsDataDir_(false), frameDt_(frameDt) {
    std::filesystem::create_directories(dataDir_);
    world_ = std::make_unique<World>(seed);
    Install();
}

void TestWorld::Install() {
    // Only the presence of the variable counts: any value, even an empty one, turns the console
    // log on.
    Log::SetConsoleEnabled(std::getenv("SKY_TEST_LOG") != nullptr);
    EngineOptions options;
    options.dataDir = dataDir_.string();
    options.headless = true;
    InstallEngineSystems(*world_, options);
    // A write's outcome is there when the call returns, so a test sees it at once;
    // the writer thread has tests of its own that turn this back on.
    world_->GetSystem<Storage>()->asyncWrites = false;
    // Every test process shares one mesh cache: the city is baked once per machine, not
    // once per test. A key covers all the input, so sharing never changes a mesh.
    auto* nav = world_->GetSystem<NavigationSystem>();
    nav->cacheFolder = SharedNavCacheDir();
    nav->cacheFilesKept = 256;  // every scene of every test
    world_->GetSystem<AudioSystem>()->InstallDevice<RecordingAudioDevice>();
    world_->GetSystem<AdsSystem>()->InstallSdk<ScriptedAdsSdk>();
    auto* analytics = world_->GetSystem<AnalyticsSystem>();
    analytics->InstallPrimary<RecordingPrimaryAnalyticsBackend>();
    analytics->InstallSecondary<RecordingSecondaryAnalyticsBackend>();
    analytics->FinishPrimaryStartup();
    analytics->ActivateSecondary({});
}

AnalyticsSystem& TestWorld::analytics() { return *world_->GetSystem<AnalyticsSystem>(); }

// A cast to a reference throws std::bad_cast if another back end was installed, so a wrong set-up
// fails here and not later.
RecordingPrimaryAnalyticsBackend& TestWorld::primaryAnalytics() {
    return dynamic_cast<RecordingPrimaryAnalyticsBackend&>(analytics().primaryBackend());
}

RecordingSecondaryAnalyticsBackend& TestWorld::secondaryAnalytics() {
    return dynamic_cast<RecordingSecondaryAnalyticsBackend&>(analytics().secondaryBackend());
}

RecordingAudioDevice& TestWorld::audio() {
    return dynamic_cast<RecordingAudioDevice&>(world_->GetSystem<AudioSystem>()->device());
}

Storage& TestWorld::storage() { return *world_->GetSystem<Storage>(); }

ScriptedAdsSdk& TestWorld::ads() { return dynamic_cast<ScriptedAdsSdk&>(world_->GetSystem<AdsSystem>()->sdk()); }

TestWorld::~TestWorld() {
    // The world goes first, while its data directory still exists; left to member destruction, it
    // would outlive the folder removed below.
    world_.reset();
    if (!ownsDataDir_) return;
    // With an error code the removal does not throw on a file system error, which a destructor
    // must not let out.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

Input& TestWorld::input() { return *world_->GetSystem<Input>(); }
UISystem& TestWorld::ui() { return *world_->GetSystem<UISystem>(); }
ScriptedInput& TestWorld::script() {
    // Made on first use, so a world that never asks for a script keeps the input source it was
    // installed with.
    if (!script_) {
        script_ = std::make_shared<ScriptedInput>();
        input().SetSource(script_);
    }
    return *script_;
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Step(frameDt_);
}

void TestWorld::Advance(double seconds) {
    // Rounds up to whole frames: 0.25 s at 0.1 s a frame is 2.5 and becomes 3. The 1e-9 keeps a
    // quotient that rounding left a hair above a whole number from costing an extra frame. Zero or
    // negative time steps nothing.
    int frames = static_cast<int>(std::ceil(seconds / frameDt_ - 1e-9));
    Step(frames);
}

}  // namespace sky::test
