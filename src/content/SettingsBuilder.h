#pragma once

namespace sky {
class GameObject;
class World;
}  // namespace sky

namespace sky::content {

// The settings screen, on a canvas of its own above the HUD, starting closed:
//   "Settings" (SettingsManager): "Backdrop", and "Panel" with "Title",
//     "MusicSlider", "SfxSlider", "SensitivitySlider" (each a row with its caption),
//     "RestartButton" and "CloseButton";
//   "Settings/Panel/RestartConfirmation": "Start over?" with "ConfirmRestartButton"
//     and "CancelRestartButton", hidden until the restart button asks.
// Returns the "Settings" root; the HUD's settings button opens it.
GameObject* BuildSettingsScreen(World& world);

}  // namespace sky::content
