/*
 * Turns the advertisement enums into fixed lower-case words, as static strings the caller must not
 * free.
 */
#include "platform/ads/AdTypes.h"

namespace sky {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; with no default
    // case, compilers can warn when a new enumerator is left out.
    return "unknown";
}

const char* BannerPositionName(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft: return "top_left";
        case BannerPosition::TopCenter: return "top_center";
        case BannerPosition::TopRight: return "top_right";
        case BannerPosition::Centered: return "centered";
        case BannerPosition::CenterLeft: return "center_left";
        case BannerPosition::CenterRight: return "center_right";
        case BannerPosition::BottomLeft: return "bottom_left";
        case BannerPosition::BottomCenter: return "bottom_center";
        case BannerPosition::BottomRight: return "bottom_right";
    }
    // As above, a position outside the enumerators still yields a printable word, not null.
    return "unknown";
}

}  // namespace sky
