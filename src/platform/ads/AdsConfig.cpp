/*
 * Checks the form of ads account values by length and character set alone, so a pass does not mean
 * that an account exists.
 */
#include "platform/ads/AdsConfig.h"

namespace sky {

bool IsWellFormedSdkKey(std::string_view key) {
    if (key.size() != 86) return false;
    for (char c : key) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool IsWellFormedAdUnitId(std::string_view id) {
    if (id.size() != 16) return false;
    for (char c : id) {
        // Upper-case A to F is refused.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace sky
