/*
 * Checks how settings are put together from built-in defaults and an optional JSON file, and what
 * the log says about it. Most tests write a file through the test world's storage, load it into a
 * separate settings object and compare values with the default constants. The captured log is then
 * searched both for what must appear and for what must not.
 */
#include "platform/device/DeploymentSettings.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/storage/Storage.h"
#include "support/TestWorld.h"

using sky::DeploymentSettings;

namespace {
// Matches any part of a line, so a value quoted inside a longer message is found as well.
bool AnyLineContains(const sky::CaptureSink& log, const std::string& text) {
    for (const auto& e : log.entries)
        if (e.line.find(text) != std::string::npos) return true;
    return false;
}
}  // namespace

TEST(DeploymentSettings, DefaultsHaveTheFormsTheSdksExpect) {
    DeploymentSettings s;
    EXPECT_TRUE(std::regex_match(s.adsSdkKey(), std::regex("[A-Za-z0-9_-]{86}")));
    // Taking these addresses works because the getters return references to strings held by s; it
    // would not compile for getters returning by value.
    for (const auto* id : {&s.bannerAdUnitId(), &s.interstitialAdUnitId(), &s.rewardedAdUnitId()})
        EXPECT_TRUE(std::regex_match(*id, std::regex("[0-9a-f]{16}"))) << *id;
    EXPECT_TRUE(std::regex_match(s.secondaryAnalyticsApiKey(),
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    EXPECT_FALSE(s.primaryAnalyticsConfigFile().empty());
    EXPECT_FALSE(s.loadedFromFile());
}

TEST(DeploymentSettings, EngineInstallsThemWithDefaultsWhenNoFileExists) {
    sky::test::TestWorld w;
    auto* s = w->GetSystem<DeploymentSettings>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->adsSdkKey(), DeploymentSettings::kDefaultAdsSdkKey);
    // Having no file is a normal start, so not even an informational line is written.
    EXPECT_TRUE(w.log().entries.empty());
}

TEST(DeploymentSettings, FileValuesReplaceDefaultsKeyByKeyAndAreNeverLogged) {
    sky::test::TestWorld w;
    // A distinctive value that can be searched for in the log after loading.
    const std::string secret = "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee";
    // One valid key, one with a number where a string belongs and one more valid key after it, so
    // a bad entry must not stop the rest from loading.
    ASSERT_TRUE(w.storage().WriteTextAtomic(
        DeploymentSettings::kFileName,
        R"({"secondaryAnalyticsApiKey":")" + secret + R"(","rewardedAdUnitId":12345,"adsSdkKey":"k"})"));
    DeploymentSettings s;
    w.log().Clear();
    // Loading still succeeds with one mistyped key. The log names that key but leaves out the
    // number it held.
    EXPECT_TRUE(s.LoadFromDataDir(w.storage()));
    EXPECT_EQ(s.secondaryAnalyticsApiKey(), secret);
    EXPECT_EQ(s.adsSdkKey(), "k");
    EXPECT_EQ(s.rewardedAdUnitId(), DeploymentSettings::kDefaultRewardedAdUnitId);  // mistyped: default kept
    EXPECT_EQ(s.bannerAdUnitId(), DeploymentSettings::kDefaultBannerAdUnitId);
    EXPECT_TRUE(AnyLineContains(w.log(), "rewardedAdUnitId"));
    EXPECT_FALSE(AnyLineContains(w.log(), secret));
    EXPECT_FALSE(AnyLineContains(w.log(), "12345"));
}

TEST(DeploymentSettings, MalformedFileKeepsDefaultsWithoutQuotingIt) {
    sky::test::TestWorld w;
    // The string and the object are both left unclosed, so parsing fails as a whole and no key is
    // taken.
    ASSERT_TRUE(w.storage().WriteTextAtomic(DeploymentSettings::kFileName, R"({"adsSdkKey":"topsecret)"));
    DeploymentSettings s;
    EXPECT_FALSE(s.LoadFromDataDir(w.storage()));
    EXPECT_EQ(s.adsSdkKey(), DeploymentSettings::kDefaultAdsSdkKey);
    // The failure is reported under the class name, without the text that could not be parsed.
    EXPECT_TRUE(AnyLineContains(w.log(), "DeploymentSettings"));
    EXPECT_FALSE(AnyLineContains(w.log(), "topsecret"));
}

TEST(DeploymentSettings, LoadsAFileTheAppNames) {
    sky::test::TestWorld w;
    auto path = w.dataDir() / "elsewhere.json";
    ASSERT_TRUE(w.storage().WriteTextAtomic("elsewhere.json", R"({"primaryAnalyticsConfigFile":"cfg.json"})"));
    DeploymentSettings s;
    // Takes a full path, while the storage call above takes a name inside the data directory.
    EXPECT_TRUE(s.LoadFile(path));
    EXPECT_EQ(s.primaryAnalyticsConfigFile(), "cfg.json");
    EXPECT_FALSE(s.LoadFile(w.dataDir() / "missing.json"));
}
