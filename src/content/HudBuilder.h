#pragma once

namespace sky {
class GameObject;
class World;
}  // namespace sky

namespace sky::content {

// The HUD of the default city, anchored to the corners and edges of the safe area
// so it fits a portrait or landscape phone, a tablet and a desktop window alike
// (the canvas sizes are in UiKit.h). Two root canvases:
//   "HUD" (tag "GameCanvas"): UIManager and PlayerUIManager, the counters
//     "HUD/WinsCounter/Text", "HUD/JumpsCounter/Text", "HUD/HeightCounter/Text",
//     "HUD/HeightIncrement", the button "HUD/SettingsButton", "HUD/PlayerNickName",
//     "HUD/CurrentHeight" and the pop-ups "HUD/HeightBonusMessage", "HUD/JumpBonusMessage".
//   "Settings": the settings overlay, hidden, closed by "Settings/Panel/CloseButton"
//     or Escape; a dialog (ModalPanel) of its own.
// Returns the "HUD" root.
GameObject* BuildHud(World& world);

}  // namespace sky::content
