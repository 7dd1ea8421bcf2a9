#pragma once
#include "platform/core/Math.h"

namespace sky {
class GameObject;
class World;
}  // namespace sky

namespace sky::content {

// The character selection, the outfit shop and the location screen of a city scene
// with a player (BuildPlayer), a HUD (BuildHud) and the game managers. Each screen is a
// root canvas whose whole is a dialog (ModalPanel):
//   "CharacterSelect": StartShopManager; "Panel/Portraits" (both models, drawn by a
//     camera of their own), "Panel/ApplyModel1Button", "Panel/ApplyModel2Button" (its
//     "RewardIcon" while model 2 is locked). Opens by itself on a first start.
//   "OutfitShop": ShopManager; "Panel/Preview" (the preview model, drawn by
//     "ShopPreview/Camera"), "Panel/RotateLeftButton", "Panel/RotateRightButton", a row
//     per category "Panel/Categories/<Category>" with "MinusButton" and "PlusButton",
//     "Panel/NameInput", "Panel/BuyButton", "Panel/ExitShopButton"; opened by
//     "HUD/ShopButton", closed by Escape too.
//   "LocationSelect": GameLevelsManager; "Panel/Map1Button" .. "Map3Button", each with
//     its "Picture", "Name" and "Lock". Three districts of the city, all starting at
//     `start`, each with its own sun: Downtown (open), Harbour and Skyline.
// The preview models stand far outside the city ("ShopPreview", "SelectionStage"),
// beyond every camera of the city but their own.
void BuildShopAndLocations(World& world, GameObject* player, const Vec3& start);

}  // namespace sky::content
