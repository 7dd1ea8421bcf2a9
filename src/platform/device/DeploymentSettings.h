#pragma once
#include <filesystem>
#include <string>

#include "platform/core/WorldSystem.h"

namespace sky {

class Storage;

// Keys and identifiers that differ per deployment: the ads SDK key, the three ad
// units, the secondary analytics API key and the primary analytics configuration
// file. They come from "deployment.json" (or a file the app names); every value the
// file lacks keeps its default. These are secrets of the deployment: nothing here
// ever logs or prints a value, only key names.
class DeploymentSettings : public WorldSystem {
public:
    static constexpr const char* kFileName = "deployment.json";

    // The defaults: placeholders of the right form that no live account answers to.
    static const char* const kDefaultAdsSdkKey;               // 86 letters, digits, "-", "_"
    static const char* const kDefaultBannerAdUnitId;          // 16 lower-case hex digits
    static const char* const kDefaultInterstitialAdUnitId;
    static const char* const kDefaultRewardedAdUnitId;
    static const char* const kDefaultSecondaryAnalyticsApiKey;  // canonical lower-case UUID
    static const char* const kDefaultPrimaryAnalyticsConfigFile;

    DeploymentSettings();

    // Reads "deployment.json" of the data directory. A missing file is normal (the
    // defaults stay, nothing is logged); an unreadable or malformed one is logged by
    // name and ignored; a mistyped key is logged by name and keeps its value.
    bool LoadFromDataDir(const Storage& storage);
    // The same for a file anywhere, e.g. one the app was told about.
    bool LoadFile(const std::filesystem::path& path);
    // Parses the text of a settings file; `source` names it in log lines.
    bool LoadText(const std::string& text, const std::string& source);

    const std::string& adsSdkKey() const { return adsSdkKey_; }
    const std::string& bannerAdUnitId() const { return bannerAdUnitId_; }
    const std::string& interstitialAdUnitId() const { return interstitialAdUnitId_; }
    const std::string& rewardedAdUnitId() const { return rewardedAdUnitId_; }
    const std::string& secondaryAnalyticsApiKey() const { return secondaryAnalyticsApiKey_; }
    const std::string& primaryAnalyticsConfigFile() const { return primaryAnalyticsConfigFile_; }

    // True when the file gave a value for at least one key.
    bool loadedFromFile() const { return loadedFromFile_; }

private:
    std::string adsSdkKey_;
    std::string bannerAdUnitId_;
    std::string interstitialAdUnitId_;
    std::string rewardedAdUnitId_;
    std::string secondaryAnalyticsApiKey_;
    std::string primaryAnalyticsConfigFile_;
    bool loadedFromFile_ = false;
};

}  // namespace sky
