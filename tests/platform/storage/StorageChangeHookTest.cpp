/*
 * Counts calls of a Storage's onChanged callback to check that it fires once for each write, move
 * or delete that changed the data directory, and stays silent when an operation fails or finds
 * nothing to do. Setup writes have to come before Watch, or they would be counted too.
 */
#include "platform/storage/Storage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TestWorld.h"

namespace fs = std::filesystem;
using sky::Storage;
using sky::test::TestWorld;

namespace {

// Counts the change notices of one storage.
struct Changes {
    int count = 0;
    void Watch(Storage& s) {
        // The callback keeps a pointer to this object, so the object must stay in place while the
        // storage can still report changes.
        s.onChanged = [this] { ++count; };
    }
};

TEST(StorageChangeHook, FiresOncePerChangeThatReachedTheFolder) {
    TestWorld w;
    Storage& s = w.storage();
    Changes changes;
    changes.Watch(s);

    ASSERT_TRUE(s.WriteTextAtomic("gamesave.json", "{\"wins\":1}"));
    EXPECT_EQ(changes.count, 1);
    ASSERT_TRUE(s.WriteTextAtomic("gamesave.json", "{\"wins\":2}"));
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(s.MoveAside("gamesave.json", "corrupt"), "gamesave.json.corrupt-1");
    EXPECT_EQ(changes.count, 3);
    EXPECT_TRUE(s.Delete("gamesave.json.corrupt-1"));
    EXPECT_EQ(changes.count, 4);
}

TEST(StorageChangeHook, StaysQuietWhenNothingChanged) {
    TestWorld w;
    Storage& s = w.storage();
    ASSERT_TRUE(s.WriteTextAtomic("gamesave.json", "old"));
    Changes changes;
    changes.Watch(s);

    s.FailNextWriteBeforeRename();
    EXPECT_FALSE(s.WriteTextAtomic("gamesave.json", "new"));
    s.FailNextFsync();
    EXPECT_FALSE(s.WriteTextAtomic("gamesave.json", "new"));
    EXPECT_FALSE(s.WriteTextAtomic("../outside.json", "x"));
    EXPECT_TRUE(s.Delete("never-there.json"));  // nothing to delete
    EXPECT_EQ(s.MoveAside("never-there.json", "corrupt"), "");
    // A folder that is not empty takes the target's name, so this write fails at its rename.
    fs::create_directories(w.dataDir() / "blocked" / "inside");
    EXPECT_FALSE(s.WriteTextAtomic("blocked", "text"));

    EXPECT_EQ(changes.count, 0);
    std::string text;
    ASSERT_TRUE(s.ReadText("gamesave.json", text));
    EXPECT_EQ(text, "old");
}

}  // namespace
