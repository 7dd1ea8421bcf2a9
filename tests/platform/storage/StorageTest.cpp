/*
 * Checks the file store of the data directory: atomic writes through a temp file, fsync and
 * rename, refused names, bad files moved aside under numbered names, the sweep of leftover temp
 * files and the choice of the default folder. Tests act through Storage, in places with a one-shot
 * switch that breaks the next write at a chosen step. They then list or read the folder directly,
 * so the result does not rest on Storage's own word. TestWorld supplies the data directory and the
 * log in which error messages are looked up.
 */
#include "platform/storage/Storage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <unistd.h>

#include "support/TestWorld.h"

namespace fs = std::filesystem;
using sky::Storage;
using sky::test::TestWorld;

namespace {

// Directory iteration has no fixed order, so the names are sorted to match fixed lists. Folders
// are listed too, but not their contents. A missing directory makes the iterator throw.
std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Reads the bytes straight from disk, bypassing Storage and without any newline conversion.
std::string ReadStored(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The pointer from getenv may become invalid once the variable changes, so the old value
        // is copied before setenv or unsetenv runs.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value removes the variable for the scope, which is not the same as setting it to
        // an empty text.
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // An empty old_ means the variable did not exist before, so it is removed again instead of
    // being left behind as an empty one.
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object. String literals do.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(Storage, IsReachableFromTheWorldAtTheTestDataDirectory) {
    TestWorld w;
    auto* storage = w->GetSystem<Storage>();
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->dataDir(), w.dataDir());
}

TEST(Storage, WritesReadsReplacesAndDeletes) {
    TestWorld w;
    Storage& s = w.storage();
    std::string text;
    EXPECT_FALSE(s.Exists("gamesave.json"));
    EXPECT_FALSE(s.ReadText("gamesave.json", text));

    ASSERT_TRUE(s.WriteTextAtomic("gamesave.json", "{\"wins\":1}"));
    ASSERT_TRUE(s.ReadText("gamesave.json", text));
    EXPECT_EQ(text, "{\"wins\":1}");
    // The zero byte in the middle shows that the length is carried through, not found by looking
    // for a terminator.
    ASSERT_TRUE(s.WriteTextAtomic("gamesave.json", std::string("a\0b", 3)));
    ASSERT_TRUE(s.ReadText("gamesave.json", text));
    EXPECT_EQ(text, std::string("a\0b", 3));
    // After a successful write the temp file has become the target, so nothing else may be in the
    // folder.
    EXPECT_EQ(FilesIn(w.dataDir()), std::vector<std::string>{"gamesave.json"});

    EXPECT_TRUE(s.Delete("gamesave.json"));
    EXPECT_FALSE(s.Exists("gamesave.json"));
    EXPECT_TRUE(s.Delete("gamesave.json"));  // already gone is fine
    EXPECT_TRUE(FilesIn(w.dataDir()).empty());
}

TEST(Storage, WriteInterruptedBeforeRenameKeepsOldFileAndLeavesNoTempFile) {
    TestWorld w;
    Storage& s = w.storage();
    ASSERT_TRUE(s.WriteTextAtomic("gamesave.json", "old"));

    // Breaks the next write just short of its rename. The target is not touched before that step,
    // which is why the old text survives.
    s.FailNextWriteBeforeRename();
    EXPECT_FALSE(s.WriteTextAtomic("gamesave.json", "new"));

    std::string text;
    ASSERT_TRUE(s.ReadText("gamesave.json", text));
    EXPECT_EQ(text, "old");
    EXPECT_EQ(FilesIn(w.dataDir()), std::vector<std::string>{"gamesave.json"});
    EXPECT_TRUE(w.log().Contains(sky::LogLevel::Error, "gamesave.json"));

    // The hook fires once.
    EXPECT_TRUE(s.WriteTextAtomic("gamesave.json", "new"));
    ASSERT_TRUE(s.ReadText("gamesave.json", text));
    EXPECT_EQ(text, "new");
}

TEST(Storage, FailedRenameLeavesTargetAndNoTempFile) {
    TestWorld w;
    Storage& s = w.storage();
    // A folder where the file should go: the rename over it fails for real.
    fs::create_directories(w.dataDir() / "blocked" / "inside");
    EXPECT_FALSE(s.WriteTextAtomic("blocked", "text"));
    EXPECT_TRUE(fs::is_directory(w.dataDir() / "blocked" / "inside"));
    // The temp file was already written when the rename failed, so the write has to remove it on
    // this path as well.
    EXPECT_EQ(FilesIn(w.dataDir()), std::vector<std::string>{"blocked"});
    EXPECT_TRUE(w.log().Contains(sky::LogLevel::Error, "rename"));
}

class StorageBadName : public ::testing::TestWithParam<std::string> {};

// Each call that takes a name must refuse a bad one, since a single unchecked one would be enough
// to leave the data directory. PathFor and MoveAside report it with an empty result, the others
// with false, and ReadText leaves the caller's text alone.
TEST_P(StorageBadName, IsRefusedAndLogged) {
    TestWorld w;
    Storage& s = w.storage();
    const std::string& name = GetParam();
    EXPECT_TRUE(s.PathFor(name).empty());
    EXPECT_FALSE(s.WriteTextAtomic(name, "x"));
    std::string text = "untouched";
    EXPECT_FALSE(s.ReadText(name, text));
    EXPECT_EQ(text, "untouched");
    EXPECT_FALSE(s.Exists(name));
    EXPECT_FALSE(s.Delete(name));
    EXPECT_TRUE(s.MoveAside(name, "corrupt").empty());
    EXPECT_TRUE(w.log().Contains(sky::LogLevel::Error, "недопустимое имя файла"));
    EXPECT_TRUE(FilesIn(w.dataDir()).empty());
    // This is where "../escaped.json" would land if it were joined to the data directory
    // unchecked.
    EXPECT_FALSE(fs::exists(w.dataDir().parent_path() / "escaped.json"));
}

// The name is judged by its text, not by where it leads: "x..json" would stay inside the folder
// and is still refused. So is a backslash, which POSIX treats as an ordinary character. The
// explicit length keeps the zero byte inside the last name.
INSTANTIATE_TEST_SUITE_P(Names, StorageBadName,
                         ::testing::Values("", ".", "..", "../escaped.json", "a/b.json", "/tmp/escaped.json",
                                           "sub\\escaped.json", "x..json", std::string("a\0b", 3)));

TEST(Storage, PlainNamesMapIntoTheDataDirectory) {
    TestWorld w;
    EXPECT_EQ(w.storage().PathFor("gamesave.json"), w.dataDir() / "gamesave.json");
    // A leading dot is allowed, although "." and ".." themselves are refused.
    EXPECT_EQ(w.storage().PathFor(".hidden"), w.dataDir() / ".hidden");
}

TEST(Storage, MoveAsideNeverOverwritesAnEarlierOne) {
    TestWorld w;
    Storage& s = w.storage();
    ASSERT_TRUE(s.WriteTextAtomic("gamesave.json", "first bad"));
    EXPECT_EQ(s.MoveAside("gamesave.json", "corrupt"), "gamesave.json.corrupt-1");
    ASSERT_TRUE(s.WriteTextAtomic("gamesave.json", "second bad"));
    // The number depends on what is already there: corrupt-1 is taken, so this file becomes
    // corrupt-2 and both bad copies are kept.
    EXPECT_EQ(s.MoveAside("gamesave.json", "corrupt"), "gamesave.json.corrupt-2");

    EXPECT_FALSE(s.Exists("gamesave.json"));
    EXPECT_EQ(ReadStored(w.dataDir() / "gamesave.json.corrupt-1"), "first bad");
    EXPECT_EQ(ReadStored(w.dataDir() / "gamesave.json.corrupt-2"), "second bad");
    EXPECT_TRUE(s.MoveAside("gamesave.json", "corrupt").empty());  // nothing left to move
}

TEST(Storage, DirectoryIsCreatedOnDemand) {
    TestWorld w;
    // Two levels are missing, so the first write has to create the parent as well.
    fs::path dir = w.dataDir() / "nested" / "skyhop";
    Storage s(dir);
    EXPECT_FALSE(s.Exists("a.json"));
    EXPECT_FALSE(fs::exists(dir));  // looking does not create
    ASSERT_TRUE(s.WriteTextAtomic("a.json", "1"));
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST(Storage, DirectoryThatIsAFileFailsWithALogLine) {
    TestWorld w;
    std::ofstream(w.dataDir() / "taken") << "x";
    Storage s(w.dataDir() / "taken");
    EXPECT_FALSE(s.WriteTextAtomic("a.json", "1"));
    // With a file in the folder's place the result is empty, not the time of that file.
    EXPECT_FALSE(s.DirectoryCreationTime().has_value());
    EXPECT_TRUE(w.log().Contains(sky::LogLevel::Error, "не удалось создать папку данных"));
}

TEST(Storage, CreationTimeIsNowForANewDirectoryAndFreeSpaceIsKnown) {
    TestWorld w;
    auto now = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // The folder does not exist yet, so its creation time has to fall between the two clock
    // readings.
    int64_t before = now();
    Storage s(w.dataDir() / "fresh");
    auto created = s.DirectoryCreationTime();
    int64_t after = now();
    ASSERT_TRUE(created.has_value());
    // Times are in whole seconds, so a second of slack on each side absorbs rounding.
    EXPECT_GE(*created, before - 1);
    EXPECT_LE(*created, after + 1);
    // Writing into it later does not move its creation time.
    ASSERT_TRUE(s.WriteTextAtomic("a.json", "1"));
    // Adding a file changes a directory's modification time, so a result based on that could drift
    // away from the first reading.
    EXPECT_EQ(s.DirectoryCreationTime(), created);

    auto free = s.FreeSpace();
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0u);
}

TEST(Storage, DefaultDirectoryFollowsXdgThenHome) {
    {
        // Each block puts the variables back at its end, so no case sees the settings of another.
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(Storage::DefaultDataDir(), fs::path("/xdg/data/skyhop"));
    }
    {
        // The XDG rules call a relative path here invalid and say to ignore it, so HOME decides.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(Storage::DefaultDataDir(), fs::path("/home/player/.local/share/skyhop"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(Storage::DefaultDataDir(), fs::path("/home/player/.local/share/skyhop"));
        // A Storage built without a path must pick the same default, so it is created while both
        // variables are still replaced.
        Storage s;
        EXPECT_EQ(s.dataDir(), fs::path("/home/player/.local/share/skyhop"));
    }
}

TEST(Storage, EveryWriteFlushesItsTempFileAndAFailingFsyncKeepsTheOldFile) {
    TestWorld w;
    Storage& s = w.storage();
    ASSERT_TRUE(s.WriteTextAtomic("gamesave.json", "old"));
    EXPECT_EQ(s.fileSyncs(), 1);

    // The sync comes before the rename, so a failure here must stop the write while the old file
    // is still in place.
    s.FailNextFsync();
    EXPECT_FALSE(s.WriteTextAtomic("gamesave.json", "new"));
    std::string text;
    ASSERT_TRUE(s.ReadText("gamesave.json", text));
    EXPECT_EQ(text, "old");
    EXPECT_EQ(FilesIn(w.dataDir()), std::vector<std::string>{"gamesave.json"});
    EXPECT_TRUE(w.log().Contains(sky::LogLevel::Error, "fsync"));

    ASSERT_TRUE(s.WriteTextAtomic("gamesave.json", "new"));
    // Two, not three: the fsync that failed is not counted.
    EXPECT_EQ(s.fileSyncs(), 2);
}

TEST(Storage, AnAbandonedWriteLeavesItsTempFileAndTheNextStartSweepsIt) {
    TestWorld w;
    Storage& s = w.storage();
    ASSERT_TRUE(s.WriteTextAtomic("gamesave.json", "old"));
    // Unlike FailNextWriteBeforeRename, this switch also skips the cleanup, so the folder then
    // holds the target and one temp file.
    s.AbandonNextWriteBeforeRename();
    EXPECT_FALSE(s.WriteTextAtomic("gamesave.json", "new"));
    ASSERT_EQ(FilesIn(w.dataDir()).size(), 2u) << "the temp file stays, as after a kill";

    // Creating a Storage on a folder sweeps it, so the leftover is gone before the first read or
    // write.
    Storage next(w.dataDir());
    EXPECT_EQ(FilesIn(w.dataDir()), std::vector<std::string>{"gamesave.json"});
    std::string text;
    ASSERT_TRUE(next.ReadText("gamesave.json", text));
    EXPECT_EQ(text, "old");
    EXPECT_TRUE(w.log().Contains(sky::LogLevel::Info, "временных файлов: 1"));
}

TEST(Storage, TheSweepTakesOnlyItsOwnPatternAndSparesLiveWriters) {
    TestWorld w;
    const fs::path dir = w.dataDir();
    fs::create_directories(dir);
    // A temp name is made of a dot, the target's name, ".tmp-", a pid, a dash and a number. Files
    // with this process's own pid are swept too, while the pid of another running process protects
    // its file.
    const std::string self = std::to_string(::getpid());
    // pid 1 is always running; 999999999 is beyond any pid limit.
    const std::vector<std::string> stale = {".gamesave.json.tmp-" + self + "-3", ".gamesave.json.tmp-999999999-1",
                                            ".simplecheckpoint.json.tmp-999999999-12"};
    // Each name fails the rule somewhere: the first belongs to a running process, and the others
    // lack the leading dot, a numeric pid or the final number, or have no temp suffix at all.
    const std::vector<std::string> kept = {".gamesave.json.tmp-1-4", "gamesave.json.tmp-999999999-1",
                                           ".gamesave.json.tmp-x-1", ".gamesave.json.tmp-999999999-",
                                           ".gamesave.json.tmp-", "notes.tmp-1-2", "gamesave.json"};
    for (const auto& n : stale) std::ofstream(dir / n) << "x";
    for (const auto& n : kept) std::ofstream(dir / n) << "x";
    // The sweep must neither enter subfolders nor remove folders, even where a name fits the
    // pattern, as with the two created here.
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "sub" / (".gamesave.json.tmp-" + self + "-1")) << "x";
    fs::create_directories(dir / (".folder.tmp-" + self + "-9"));

    EXPECT_EQ(w.storage().SweepStaleTempFiles(), 3);
    std::vector<std::string> expected = kept;
    expected.push_back("sub");
    expected.push_back(".folder.tmp-" + self + "-9");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(dir), expected);
    EXPECT_TRUE(fs::exists(dir / "sub" / (".gamesave.json.tmp-" + self + "-1")));
    // A second pass finds nothing more, so the first one removed what it counted.
    EXPECT_EQ(w.storage().SweepStaleTempFiles(), 0);
}

TEST(Storage, ASweepOfAMissingDirectoryDoesNotCreateIt) {
    const fs::path dir = TestWorld::NewTempDir() / "never";
    Storage s(dir);
    EXPECT_EQ(s.SweepStaleTempFiles(), 0);
    EXPECT_FALSE(fs::exists(dir));
    // No TestWorld looks after this folder, so the test removes the parent that NewTempDir
    // returned.
    fs::remove_all(dir.parent_path());
}
