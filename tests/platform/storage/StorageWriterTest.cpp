/*
 * Checks writes queued with WriteTextAsync: they land in the order asked, and each outcome goes to
 * a callback when a flush, a pause or a frame delivers it. The tests switch on asyncWrites through
 * AsyncStorage, collect results in Outcomes and read the files directly with ReadWritten. A direct
 * look at the disk is valid only after the write has finished, so they first call Flush, pause the
 * world or end the Storage.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using sky::Storage;
using sky::test::TestWorld;

namespace {

std::string ReadWritten(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int TempFiles(const fs::path& dir) {
    int n = 0;
    // The bool counts as 0 or 1, so the sum is the number of temp files.
    for (const auto& e : fs::directory_iterator(dir)) n += Storage::IsTempFileName(e.path().filename().string());
    return n;
}

// What the writer reported back, in the order it did.
struct Outcomes {
    std::vector<bool> written;
    Storage::WriteDone Recorder() {
        // The callback points back to this object, so it must outlive any outcome still to be
        // delivered.
        return [this](bool ok) { written.push_back(ok); };
    }
};

// An empty component that serves only as an owner the test can destroy.
struct Owner : sky::Component {};

Storage& AsyncStorage(TestWorld& w) {
    Storage& s = w.storage();
    s.asyncWrites = true;
    return s;
}

}  // namespace

TEST(StorageWriter, WritesLandInTheOrderAskedAndReportOnTheMainThreadOnce) {
    TestWorld w;
    Storage& s = AsyncStorage(w);
    Outcomes out;
    // All three go to the same file, so the text left at the end shows whether the order was kept.
    for (const char* text : {"one", "two", "three"}) s.WriteTextAsync("gamesave.json", text, nullptr, out.Recorder());
    s.Flush();
    EXPECT_EQ(out.written, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(ReadWritten(w.dataDir() / "gamesave.json"), "three");
    // Three syncs mean that each write was carried out, and none was dropped because a newer one
    // was waiting.
    EXPECT_EQ(s.fileSyncs(), 3);
    EXPECT_EQ(s.pendingWrites(), 0);
    s.Flush();
    EXPECT_EQ(out.written.size(), 3u) << "each outcome is delivered once";
}

TEST(StorageWriter, AReadOfTheFileWaitsForItsWriteAndAFrameDeliversTheOutcome) {
    TestWorld w;
    Storage& s = AsyncStorage(w);
    Outcomes out;
    s.WriteTextAsync("gamesave.json", "fresh", nullptr, out.Recorder());
    std::string text;
    // There is no Flush here: the read itself has to wait for the queued write to the same file.
    ASSERT_TRUE(s.ReadText("gamesave.json", text));
    EXPECT_EQ(text, "fresh");

    s.WriteTextAsync("simplecheckpoint.json", "cp", nullptr, out.Recorder());
    // Runs frames while the write is pending. If 100 frames are not enough, the next loop waits
    // without stepping, and the Step after it delivers the outcome.
    for (int i = 0; i < 100 && s.pendingWrites() > 0; ++i) w.Step();
    while (s.pendingWrites() > 0) std::this_thread::yield();
    w.Step();
    EXPECT_EQ(out.written, (std::vector<bool>{true, true}));
}

// The fault switches act on the next write whichever thread runs it, and a write
// cut short leaves the old file in place.
TEST(StorageWriter, TheFaultSwitchesReachTheWriterAndKeepTheOldFile) {
    struct Case {
        const char* name;
        std::function<void(Storage&)> arm;
        // Only the abandoned write leaves its temp file behind; the other two failures clean up.
        int tempFilesLeft;
    };
    const Case cases[] = {
        {"fail before rename", [](Storage& s) { s.FailNextWriteBeforeRename(); }, 0},
        {"abandon before rename", [](Storage& s) { s.AbandonNextWriteBeforeRename(); }, 1},
        {"failing fsync", [](Storage& s) { s.FailNextFsync(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        Storage& s = AsyncStorage(w);
        Outcomes out;
        s.WriteTextAsync("gamesave.json", "old", nullptr, out.Recorder());
        // Nothing has been flushed yet, so the first write may still be waiting. It must succeed
        // all the same: the switch has to hit the next write asked for, not the next one to run.
        c.arm(s);
        s.WriteTextAsync("gamesave.json", "new", nullptr, out.Recorder());
        s.WriteTextAsync("other.json", "untouched by the switch", nullptr, out.Recorder());
        s.Flush();
        // The third write succeeds because a switch is used up by a single write.
        EXPECT_EQ(out.written, (std::vector<bool>{true, false, true}));
        EXPECT_EQ(ReadWritten(w.dataDir() / "gamesave.json"), "old");
        EXPECT_EQ(TempFiles(w.dataDir()), c.tempFilesLeft);
        EXPECT_TRUE(w.log().Contains(sky::LogLevel::Error, "Storage: запись"));
    }
}

TEST(StorageWriter, AnOwnerThatDiedHearsNothingButItsWriteStillLands) {
    TestWorld w;
    Storage& s = AsyncStorage(w);
    Owner* owner = w->CreateObject("Owner")->AddComponent<Owner>();
    Outcomes out;
    // The owner decides only whether the callback runs. The write does not depend on it, so the
    // text must land even after the owner is destroyed.
    s.WriteTextAsync("gamesave.json", "kept", owner, out.Recorder());
    w->Destroy(&owner->gameObject());
    w.Step();
    s.Flush();
    EXPECT_TRUE(out.written.empty());
    EXPECT_EQ(ReadWritten(w.dataDir() / "gamesave.json"), "kept");
}

TEST(StorageWriter, PauseAndTheEndOfTheStorageFlushEveryWrite) {
    TestWorld w;
    Storage& s = AsyncStorage(w);
    Outcomes out;
    s.WriteTextAsync("gamesave.json", "before pause", nullptr, out.Recorder());
    // The pause has to finish the writes and deliver their outcomes within this call, since no
    // Step follows it.
    w->SendApplicationPause(true);
    EXPECT_EQ(s.pendingWrites(), 0);
    EXPECT_EQ(out.written, std::vector<bool>{true});

    {
        Storage other(w.dataDir());
        // No Flush follows, so the end of the scope has to finish this write before the file is
        // read.
        other.WriteTextAsync("simplecheckpoint.json", "at exit");
    }
    EXPECT_EQ(ReadWritten(w.dataDir() / "simplecheckpoint.json"), "at exit");
}

TEST(StorageWriter, KnowsItsOwnLatestFileUntilSomeoneElseTouchesIt) {
    TestWorld w;
    Storage& s = AsyncStorage(w);
    // Nothing has been written yet, so there is no own write to recognise.
    EXPECT_FALSE(s.IsOwnLatestWrite("gamesave.json"));
    s.WriteTextAsync("gamesave.json", "ours");
    s.Flush();
    EXPECT_TRUE(s.IsOwnLatestWrite("gamesave.json"));
    // The new text also differs in length, so the change shows in the file's size even if both
    // writes get the same timestamp.
    std::ofstream(w.dataDir() / "gamesave.json", std::ios::trunc) << "someone else's, and longer";
    EXPECT_FALSE(s.IsOwnLatestWrite("gamesave.json"));
}
