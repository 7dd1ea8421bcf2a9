#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace sky {

enum class AdFormat { Banner, Interstitial, Rewarded };
// "banner", "interstitial", "rewarded": the words impression reports use.
const char* AdFormatName(AdFormat format);

enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};
const char* BannerPositionName(BannerPosition position);

// What the network tells about one advertisement.
struct AdInfo {
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;
    std::string placement;         // empty when the show call named none
    double revenue = 0;            // US dollars of this impression
    std::string revenuePrecision;  // "exact", "estimated", "publisher_defined" or "undefined"
    // The show call a display notification belongs to (0 for loads and banners), so
    // a late notification of an earlier advertisement is told apart from a newer one.
    uint64_t showId = 0;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// The immediate answer of a call that can be refused (a wrapped network SDK turns
// its exceptions into this).
struct AdsCallResult {
    bool ok = true;
    std::string message;
    uint64_t showId = 0;  // show calls: the ticket later notifications carry

    static AdsCallResult Ok(uint64_t showId = 0) { return {true, {}, showId}; }
    static AdsCallResult Error(std::string message) { return {false, std::move(message), 0}; }
};

// The full-screen advertisement on screen, for whoever draws it (the app) or closes
// it (automation). Ad unit ids are deliberately absent.
struct AdsDisplayState {
    bool showing = false;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;
    double duration = 0;      // length of the countdown, real seconds
    double secondsLeft = 0;   // of the countdown
    bool canClose = false;    // the close button is enabled
    bool rewardGranted = false;
};

struct BannerView {
    BannerPosition position = BannerPosition::BottomCenter;
    Color background = Color::Clear();
    bool loaded = false;
    bool visible = false;
};

}  // namespace sky
