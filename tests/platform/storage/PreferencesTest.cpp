/*
 * Checks a key-value store kept in preferences.json in the data directory: values survive a
 * reopen, mismatched types read as the default, a change reaches the disk without a call to Save,
 * and a corrupt file is set aside. The tests change the store through a Storage and then read the
 * file itself with Slurp, so the exact bytes are compared as well as the values.
 */
#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/storage/Storage.h"
#include "support/TestWorld.h"

using sky::Preferences;
using sky::Storage;
using sky::test::TestWorld;

namespace {

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Preferences, ValuesSurviveReopening) {
    TestWorld w;
    {
        // The inner scope ends this Storage before the next one opens, so the values read later
        // can come only from the folder.
        Storage storage(w.dataDir());
        Preferences& prefs = storage.preferences();
        prefs.SetInt("launches", 3);
        prefs.SetFloat("volume", 0.1f);
        prefs.SetString("name", "Игрок \"1\"");
        prefs.SetInt("gone", 1);
        prefs.DeleteKey("gone");
    }
    Storage reopened(w.dataDir());
    Preferences& prefs = reopened.preferences();
    EXPECT_EQ(prefs.GetInt("launches"), 3);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.1f);
    EXPECT_EQ(prefs.GetString("name"), "Игрок \"1\"");
    EXPECT_TRUE(prefs.HasKey("launches"));
    EXPECT_FALSE(prefs.HasKey("gone"));
    // Keys stay in the order they were set, the deleted one leaves no trace, and 0.1f is written
    // as 0.1 without the extra digits of a double.
    EXPECT_EQ(Slurp(w.dataDir() / "preferences.json"), "{\"launches\":3,\"volume\":0.1,\"name\":\"Игрок \\\"1\\\"\"}");
}

TEST(Preferences, MissingOrMistypedKeysReadAsTheDefault) {
    TestWorld w;
    Preferences& prefs = w.storage().preferences();
    prefs.SetString("text", "abc");
    prefs.SetFloat("half", 0.5f);
    prefs.SetFloat("whole", 2.0f);
    EXPECT_EQ(prefs.GetInt("missing", 7), 7);
    EXPECT_EQ(prefs.GetInt("text", 7), 7);
    // A fraction is not cut down: 0.5 asked for as an int gives the default 7, not 0.
    EXPECT_EQ(prefs.GetInt("half", 7), 7);
    EXPECT_EQ(prefs.GetInt("whole", 7), 2);  // numbers are numbers
    EXPECT_EQ(prefs.GetFloat("text", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetString("half", "d"), "d");
    EXPECT_EQ(prefs.GetString("missing"), "");
}

TEST(Preferences, EverySetReachesTheFile) {
    TestWorld w;
    Preferences& prefs = w.storage().preferences();
    prefs.SetInt("first", 1);
    EXPECT_EQ(Slurp(w.dataDir() / "preferences.json"), "{\"first\":1}");
    prefs.DeleteAll();
    EXPECT_EQ(Slurp(w.dataDir() / "preferences.json"), "{}");
    // Save still reports success when the file is already up to date.
    EXPECT_TRUE(prefs.Save());
}

TEST(Preferences, AFailedWriteIsRetriedBySave) {
    TestWorld w;
    Preferences& prefs = w.storage().preferences();
    prefs.SetInt("a", 1);
    // Makes the next write fail. The file must keep 1 while the store remembers that 2 is unsaved,
    // so that Save can write it without another set.
    w.storage().FailNextWriteBeforeRename();
    prefs.SetInt("a", 2);
    EXPECT_EQ(Slurp(w.dataDir() / "preferences.json"), "{\"a\":1}");
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Slurp(w.dataDir() / "preferences.json"), "{\"a\":2}");
}

class PreferencesCorrupt : public ::testing::TestWithParam<std::string> {};

TEST_P(PreferencesCorrupt, FileIsMovedAsideAndTreatedAsEmpty) {
    TestWorld w;
    // The bad text must be in place before preferences() is first used, so that the store meets it
    // on loading.
    std::ofstream(w.dataDir() / "preferences.json", std::ios::binary) << GetParam();
    Preferences& prefs = w.storage().preferences();
    EXPECT_FALSE(prefs.HasKey("launches"));
    EXPECT_EQ(prefs.GetInt("launches", -1), -1);
    EXPECT_TRUE(w.log().Contains(sky::LogLevel::Error, "Preferences: файл preferences.json повреждён"));
    EXPECT_EQ(Slurp(w.dataDir() / "preferences.json.corrupt-1"), GetParam());
    EXPECT_FALSE(std::filesystem::exists(w.dataDir() / "preferences.json"));

    prefs.SetInt("launches", 1);
    Storage reopened(w.dataDir());
    EXPECT_EQ(reopened.preferences().GetInt("launches"), 1);
}

// Valid JSON is not enough: [1,2] and "text" parse, but their root is not an object, so they count
// as corrupt. An empty file does too.
INSTANTIATE_TEST_SUITE_P(Texts, PreferencesCorrupt,
                         ::testing::Values("{\"launches\":", "", "[1,2]", "\"text\"", std::string("\xff\x00\x01", 3)));

TEST(Preferences, ReachableFromTheWorld) {
    TestWorld w;
    auto* storage = w->GetSystem<Storage>();
    ASSERT_NE(storage, nullptr);
    // Both ways must lead to one store, so a value set through the world's system is visible
    // through w.storage().
    storage->preferences().SetInt("x", 5);
    EXPECT_EQ(w.storage().preferences().GetInt("x"), 5);
}
