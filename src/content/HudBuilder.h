#pragma once

namespace sky {
class GameObject;
class World;
}  // namespace sky

namespace sky::content {

// The HUD of the default city, laid out for a portrait phone (1080 x 1920 canvas
// units) and anchored to the screen's corners and edges so a landscape screen
// reads as well. Two root canvases:
//   "HUD" (tag "GameCanvas"): UIManager and PlayerUIManager, the counters
//     "HUD/WinsCounter/Text", "HUD/JumpsCounter/Text", "HUD/HeightCounter/Text",
//     "HUD/HeightIncrement", the button "HUD/SettingsButton", "HUD/PlayerNickName",
//     "HUD/CurrentHeight" and the pop-ups "HUD/HeightBonusMessage", "HUD/JumpBonusMessage".
//   "Settings": the settings overlay, hidden, closed by "Settings/Panel/CloseButton".
// Returns the "HUD" root.
GameObject* BuildHud(World& world);

}  // namespace sky::content
