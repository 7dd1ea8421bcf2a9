// What a watcher of the data directory sees: each write that reached its rename, by
// name, and none that failed; and a creation time held for a simulated run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/Storage.h"
#include "support/TestWorld.h"

namespace sky::test {
namespace {

TEST(StorageWatch, EveryCompletedWriteIsToldByNameAndNoFailedOne) {
    const std::filesystem::path dir = TestWorld::NewTempDir();
    {
        Storage storage(dir);
        std::vector<std::string> told;
        // The handler refers to told, which is declared first so that it exists for as long as the
        // subscription. The token is needed later to unsubscribe.
        EventToken token = storage.OnFileWritten.Subscribe([&told](const std::string& name) { told.push_back(name); });
        ASSERT_TRUE(storage.WriteTextAtomic("gamesave.json", "{}"));
        storage.FailNextWriteBeforeRename();
        EXPECT_FALSE(storage.WriteTextAtomic("gamesave.json", "{\"wins\": 1}"));
        // An abandoned write counts as failed too: its data stays in a temp file and never gets
        // the target's name.
        storage.AbandonNextWriteBeforeRename();
        EXPECT_FALSE(storage.WriteTextAtomic("simplecheckpoint.json", "{}"));
        EXPECT_FALSE(storage.WriteTextAtomic("../escape.json", "{}"));
        ASSERT_TRUE(storage.WriteTextAtomic("simplecheckpoint.json", "{}"));
        // Two of the five writes got through. They are told in order and by the target's name, not
        // the temp file's.
        EXPECT_EQ(told, (std::vector<std::string>{"gamesave.json", "simplecheckpoint.json"}));
        storage.OnFileWritten.Unsubscribe(token);
        ASSERT_TRUE(storage.WriteTextAtomic("gamesave.json", "{}"));
        // Still two: the last write succeeded, but after Unsubscribe nobody is told.
        EXPECT_EQ(told.size(), 2u);
    }
    // The block above has ended the storage, so it cannot write into the folder while it is being
    // removed.
    std::filesystem::remove_all(dir);
}

TEST(StorageWatch, AHeldCreationTimeIsReadUntilReleased) {
    const std::filesystem::path dir = TestWorld::NewTempDir();
    {
        Storage storage(dir);
        const std::optional<int64_t> real = storage.DirectoryCreationTime();
        ASSERT_TRUE(real.has_value());
        // A held value only replaces what is reported. Passing nullopt releases it, and the
        // folder's real time, read at the start, must come back.
        storage.SetDirectoryCreationTime(int64_t{1700000000});
        EXPECT_EQ(storage.DirectoryCreationTime(), std::optional<int64_t>(1700000000));
        storage.SetDirectoryCreationTime(std::nullopt);
        EXPECT_EQ(storage.DirectoryCreationTime(), real);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sky::test
