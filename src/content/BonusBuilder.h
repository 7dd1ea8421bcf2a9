#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace sky {
class BonusReward;
class BonusSparkle;
class GameObject;
class HeightBonusController;
class InAppBonus;
class JumpBonusSpawnManager;
class LuckSpinManager;
}  // namespace sky

namespace sky::content {

// Collectible bonuses, offer bonuses and the luck wheel for a city scene.
//
// In the world:
//   "Bonuses/HeightBonuses/HeightBonus (<n>)"  height bonuses on roofs (the save's height root)
//   "Bonuses/JumpBonuses/JumpBonus (<n>)"      the jump bonus column up a tower (the save's jump root)
//   "Bonuses/JumpSlots/JumpSlot (<n>)"         where the rebirth puts each of them back
//   "Bonuses/JumpBonusSpawner"                 the JumpBonusSpawnManager
//   "<ground area>/HeightBonuses/BonusContainer"  the height bonuses spawned on the area's streets
//   "Offers/<name>"                            offer volumes with their signs
//   "LuckWheelStand"                           the wheel's landmark at the start
// On screen:
//   "BonusOffer/Panel"    Question, YesButton, NoButton; "BonusOffer/AdOverlay"
//   "InAppOffer/Panel"    Question, YesButton, NoButton; "InAppOffer/ShopOverlay"
//   "HUD/LuckWheelButton" Badge, Cooldown; opens "LuckWheel/Panel": Wheel (its sectors
//                         and labels), Pointer, SpinButton, CloseButton, Timer/Text
// Reward fly-ins draw on a canvas of their own above every dialog.

// A glitter that a BonusSparkle switches; off until activated.
BonusSparkle* AddSparkleEffect(World& world, GameObject* at, const Color& color, float radius);
// Where a reward icon made at the HUD's centre flies to reach a counter of the HUD
// ("WinsCounter", "JumpsCounter", "HeightCounter"), in its anchored units.
Vec2 HudCounterTarget(GameObject* hud, const char* counterName);

Template HeightBonusTemplate();
Template JumpBonusTemplate();
Template HeightFlyInTemplate();
Template JumpFlyInTemplate();

// A height bonus placed by hand, hopping in place.
HeightBonusController* AddHeightBonus(World& world, GameObject* parent, const std::string& name, const Vec3& position,
                                      float metres);
// Jump bonuses in a column up a face of `building` (the one `outward` points from, or
// without it the one nearest `towards`), one slot each, close enough that each is
// reached from the one below with the jump it gives; the scene's jump bonus spawner
// puts them back into the same slots after a rebirth.
JumpBonusSpawnManager* AddJumpBonusColumn(World& world, GameObject* building, const Vec3& towards,
                                          const Vec3& outward = Vec3(0));
// Offers standing at a street position (volume 3 x 3 x 3 m) with the package on a sign.
BonusReward* AddBonusReward(World& world, const std::string& name, const Vec3& position, int wins, int jumps,
                            float heightMetres);
InAppBonus* AddInAppBonus(World& world, const std::string& name, const Vec3& position, int wins, int jumps);
// The luck wheel panel with its HUD button, and its landmark standing at position.
LuckSpinManager* AddLuckWheel(World& world, const Vec3& standPosition);

// The default city's set: height bonuses on the streets of every ground area and on
// roofs near the start, the jump bonus column up the lowest rooftop-win tower (on its
// free face nearest the start: nothing else may stand where it climbs), three
// offers on the side streets and the luck wheel on the start plaza.
void AddDefaultBonuses(World& world, const Vec3& start);

}  // namespace sky::content
