#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace sky {
class BotProgressBarController;
class GameObject;
class GunMachineController;
class World;
}  // namespace sky

namespace sky::content {

// The boss arena on a high rooftop: the flight volume ("BossArena/FlightZone", tag
// "FlyingZone"), the flying boss ("FlyingBoss") with its bomb bay, the grenades'
// spawner and floor area, a spotlight on a mast that follows the boss, blinking
// warning lights that go when the boss falls and a light that comes on then, and
// gun machines on balconies of the tower's face on the climb
// ("BossArena/Balcony (N)/GunMachine").
struct BossArena {
    GameObject* root = nullptr;
    GameObject* building = nullptr;
    GameObject* boss = nullptr;
    Vec3 roofCentre{0};  // on the walkable top
    Vec3 roofSize{0};
    std::vector<GunMachineController*> guns;
    std::vector<Vec3> balconies;  // where a player stands in the line of fire
};

// On the roof of `building`.
BossArena AddBossArena(World& world, GameObject* building);
// The HUD's boss health bar ("HUD/BossHealthBar": Name, Bar with Fill, Percent) and its
// controller, hidden until a boss chases the player.
BotProgressBarController* AddBossHealthBar(World& world);
// Sky by height over the city and the developer keys (off in a release build).
void AddCityAmbience(World& world);

// The default city's arena, on the tallest tower that carries neither the finale nor
// anything of the climb near the start; with the health bar and the ambience.
BossArena AddDefaultBossArena(World& world);

}  // namespace sky::content
