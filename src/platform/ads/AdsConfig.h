#pragma once
#include <string>
#include <string_view>

namespace sky {

// The deployment's ads account: the SDK key and the three ad units. The defaults
// are placeholders of the right form that no live account answers to; a deployment
// overrides them from its settings. These are secrets of the deployment: nothing
// logs or displays them.
struct AdsConfig {
    static constexpr const char* kDefaultSdkKey =
        "skyhop-local-ads-sdk-key_0000000000000000000000000000000000000000000000000000000000000";
    static constexpr const char* kDefaultInterstitialUnitId = "00000000000000a1";
    static constexpr const char* kDefaultRewardedUnitId = "00000000000000c1";
    static constexpr const char* kDefaultBannerUnitId = "00000000000000b1";

    std::string sdkKey = kDefaultSdkKey;
    std::string interstitialUnitId = kDefaultInterstitialUnitId;
    std::string rewardedUnitId = kDefaultRewardedUnitId;
    std::string bannerUnitId = kDefaultBannerUnitId;
};

// 86 characters of letters, digits, "-" and "_".
bool IsWellFormedSdkKey(std::string_view key);
// 16 lower-case hexadecimal digits.
bool IsWellFormedAdUnitId(std::string_view id);

}  // namespace sky
