#pragma once

namespace sky {
class AdScreen;
class World;
}  // namespace sky

namespace sky::content {

// What the ads service shows the player, each on a root canvas of its own:
//   "AdScreen" (sort order AdScreen::kSortOrder, above everything): the simulated
//     advertisement, "AdScreen/Page" with "Format", "Network", "Creative",
//     "Countdown", "RewardGranted", "Hint" and the button "AdScreen/Page/CloseButton";
//     it covers the HUD (the canvas tagged "GameCanvas") while it is up.
//   "AdsError": the service's error overlay "AdsError/Overlay" with its line
//     "AdsError/Overlay/Message" ("Ad is not ready", "Ad init error"), wired into the
//     scene's AdsManager; it takes no clicks.
// Returns the ad screen component.
AdScreen* BuildAdScreen(World& world);

}  // namespace sky::content
