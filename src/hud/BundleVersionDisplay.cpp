/*
 * Writes the app version, prefixed with "v.", into the label once at start.
 */
#include "hud/BundleVersionDisplay.h"

#include "platform/device/Device.h"
#include "platform/ui/Text.h"

namespace sky {

void BundleVersionDisplay::Start() {
    if (Text* t = versionText.Get()) t->text = "v." + Device::appVersion();
}

}  // namespace sky
