/*
 * Checks the two back ends that write analytics as JSON lines to local files. The primary one
 * writes each event as it is logged, while the secondary one holds its lines until a send, a
 * pause, its destruction or a full buffer. The tests read the files back and compare the text, so
 * key order, number format and line ends are part of what is fixed here. The last test installs
 * the engine's own systems and checks that the primary file appears in the configured directory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/analytics/LocalPrimaryAnalyticsBackend.h"
#include "platform/analytics/LocalSecondaryAnalyticsBackend.h"
#include "platform/EngineSystems.h"
#include "platform/analytics/AnalyticsSystem.h"
#include "support/TestWorld.h"

#include <unistd.h>

using namespace sky;

namespace {
// Binary mode keeps line ends as written. A file that cannot be opened gives an empty string, so
// it shows up as a failed comparison.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(LocalPrimaryAnalyticsBackend, WritesOneJsonLinePerEventAtOnce) {
    test::TestWorld w;
    // The test never creates "sub", so the back end has to.
    auto file = w.dataDir() / "sub" / LocalPrimaryAnalyticsBackend::kFileName;
    LocalPrimaryAnalyticsBackend b(file);
    b.LogEvent("level_start", {{"level_number", std::string("1")}, {"level_name", std::string("Сити")}});
    // Strings are quoted even when they hold digits, as "1" above, while numbers are written bare.
    // Cyrillic text is kept as it is, without escapes.
    b.LogEvent("ad_impression", {{"value", 0.25}, {"count", int64_t{3}}});
    EXPECT_EQ(ReadAll(file),
              "{\"event\":\"level_start\",\"params\":{\"level_number\":\"1\",\"level_name\":\"Сити\"}}\n"
              "{\"event\":\"ad_impression\",\"params\":{\"value\":0.25,\"count\":3}}\n");
}

TEST(LocalPrimaryAnalyticsBackend, DependencyCheckAnswersOnTheNextPoll) {
    test::TestWorld w;
    LocalPrimaryAnalyticsBackend b(w.dataDir() / "p.jsonl");
    b.BeginDependencyCheck();
    EXPECT_FALSE(b.PollDependencyCheck().has_value());
    EXPECT_EQ(b.PollDependencyCheck(), DependencyStatus::Available);
}

TEST(LocalSecondaryAnalyticsBackend, BuffersUntilSentPausedOrDestroyed) {
    test::TestWorld w;
    auto file = w.dataDir() / LocalSecondaryAnalyticsBackend::kFileName;
    {
        // The inner scope destroys the back end before the last read, which is how the write on
        // destruction is seen.
        LocalSecondaryAnalyticsBackend b(file);
        b.Activate({"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee", false});
        b.ReportEvent("game_ready", {{"load_time_seconds", 0.5f}});
        // Activation is buffered like an event: not even the file exists until the first send.
        EXPECT_FALSE(std::filesystem::exists(file));
        b.SendEventsBuffer();
        std::string sent = ReadAll(file);
        EXPECT_EQ(sent,
                  "{\"activated\":true,\"firstActivationAsUpdate\":false}\n"
                  "{\"event\":\"game_ready\",\"params\":{\"load_time_seconds\":0.5}}\n");
        EXPECT_EQ(sent.find("aaaaaaaa"), std::string::npos);  // the key stays out of the file

        b.ReportEvent("a", {{"flag", true}});
        // False means the application is resuming, which must not send the buffer.
        b.OnApplicationPause(false);
        EXPECT_EQ(ReadAll(file), sent);
        b.OnApplicationPause(true);
        EXPECT_NE(ReadAll(file).find("\"a\""), std::string::npos);
        b.ReportEvent("last", {});
    }
    EXPECT_NE(ReadAll(file).find("\"last\""), std::string::npos);
}

TEST(LocalSecondaryAnalyticsBackend, ALargeBufferGoesOutByItself) {
    test::TestWorld w;
    auto file = w.dataDir() / "s.jsonl";
    LocalSecondaryAnalyticsBackend b(file);
    for (size_t i = 0; i < LocalSecondaryAnalyticsBackend::kMaxBuffered; ++i) b.ReportEvent("e", {});
    // The report that fills the buffer to kMaxBuffered empties it, without waiting for one more.
    EXPECT_EQ(b.bufferedCount(), 0u);
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(AnalyticsSystem, EngineInstallsLocalBackEndsWritingIntoTheDataDirectory) {
    World world;
    EngineOptions options;
    // The process id keeps test runs that go on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("skyhop-analytics-" + std::to_string(::getpid()));
    // A file left by an earlier run would make the existence check below pass by itself.
    std::filesystem::remove_all(dir);
    options.dataDir = dir.string();
    InstallEngineSystems(world, options);
    auto* system = world.GetSystem<AnalyticsSystem>();
    ASSERT_NE(system, nullptr);
    system->FinishPrimaryStartup();
    system->LogPrimary("e", {});
    EXPECT_TRUE(std::filesystem::exists(dir / LocalPrimaryAnalyticsBackend::kFileName));
    std::filesystem::remove_all(dir);
}
