/*
 * Keeps six deployment strings that start at compiled-in defaults and are overwritten in place by
 * values from a JSON object. Both file loaders only fetch the text; LoadText does the parsing and
 * assigning for them. Loads stack, since nothing resets the strings in between: a later file
 * replaces just the keys it supplies, so the order of calls decides which value wins.
 */
#include "platform/device/DeploymentSettings.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/storage/JsonIO.h"
#include "platform/storage/Storage.h"

namespace sky {

const char* const DeploymentSettings::kDefaultAdsSdkKey =
    "skyhop-local-ads-sdk-key_0000000000000000000000000000000000000000000000000000000000000";
const char* const DeploymentSettings::kDefaultBannerAdUnitId = "00000000000000b1";
const char* const DeploymentSettings::kDefaultInterstitialAdUnitId = "00000000000000a1";
const char* const DeploymentSettings::kDefaultRewardedAdUnitId = "00000000000000c1";
const char* const DeploymentSettings::kDefaultSecondaryAnalyticsApiKey = "00000000-0000-4000-8000-000000000000";
const char* const DeploymentSettings::kDefaultPrimaryAnalyticsConfigFile = "primary-analytics-config.json";

DeploymentSettings::DeploymentSettings()
    : adsSdkKey_(kDefaultAdsSdkKey),
      bannerAdUnitId_(kDefaultBannerAdUnitId),
      interstitialAdUnitId_(kDefaultInterstitialAdUnitId),
      rewardedAdUnitId_(kDefaultRewardedAdUnitId),
      secondaryAnalyticsApiKey_(kDefaultSecondaryAnalyticsApiKey),
      primaryAnalyticsConfigFile_(kDefaultPrimaryAnalyticsConfigFile) {}

bool DeploymentSettings::LoadFromDataDir(const Storage& storage) {
    // Checked before reading so that an absent file returns silently, while one that exists but
    // can't be read gets a warning.
    if (!storage.Exists(kFileName)) return false;
    std::string text;
    if (!storage.ReadText(kFileName, text)) {
        Log::Warning(std::string("DeploymentSettings: не удалось прочитать ") + kFileName +
                     ", используются значения по умолчанию");
        return false;
    }
    return LoadText(text, kFileName);
}

bool DeploymentSettings::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Only the last path component goes into the log, not the directories leading to it.
        Log::Warning("DeploymentSettings: не удалось открыть " + path.filename().string() +
                     ", используются значения по умолчанию");
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return LoadText(buffer.str(), path.filename().string());
}

bool DeploymentSettings::LoadText(const std::string& text, const std::string& source) {
    Json json;
    std::string error;
    // The parser's message quotes the text around the fault, which may be a key: not logged.
    if (!TryParse(text, json, error) || !json.is_object()) {
        // No member has been touched yet, so a bad file also leaves values from an earlier load in
        // place.
        Log::Warning("DeploymentSettings: " + source + " не является объектом JSON, используются значения по умолчанию");
        return false;
    }
    const std::string context = "DeploymentSettings(" + source + ")";
    struct Entry {
        const char* key;
        std::string* value;
    };
    // Each row ties a JSON key to the member it overwrites; a new setting needs a row here as well
    // as its default in the constructor.
    const Entry entries[] = {
        {"adsSdkKey", &adsSdkKey_},
        {"bannerAdUnitId", &bannerAdUnitId_},
        {"interstitialAdUnitId", &interstitialAdUnitId_},
        {"rewardedAdUnitId", &rewardedAdUnitId_},
        {"secondaryAnalyticsApiKey", &secondaryAnalyticsApiKey_},
        {"primaryAnalyticsConfigFile", &primaryAnalyticsConfigFile_},
    };
    bool any = false;
    for (const Entry& e : entries) {
        // A key left out is the normal way to keep a default, so only a mistyped one is reported.
        auto it = json.find(e.key);
        if (it == json.end()) continue;
        if (ReadString(json, e.key, *e.value, context)) any = true;
    }
    // Sticky across loads, unlike the return value: after one file supplies bannerAdUnitId,
    // loading {} returns false but the flag stays true.
    loadedFromFile_ = loadedFromFile_ || any;
    return any;
}

}  // namespace sky
