#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sky {
class BotSpawnManager;
class GameObject;
class World;
}  // namespace sky

namespace sky::content {

// A ground bot, feet at its origin (the template every spawner of the city uses):
//   root "GroundBot" (tag "Bot"): CharacterController (1.8 m, radius 0.3) as its collider,
//     NavMeshAgent, BotController, BotBehavior, BotHealth, BotAnimator, BotDestroy,
//     BotVoice with its AudioSource ("BotVoice");
//   "Characters": BotLimbPoser over "Blocky" (the player's blocky model, posed by its
//     BlockyPoser) and the outfit categories "Parts/Bag", "Parts/Glove", "Parts/Bottom", "Parts/Shoes", "Parts/Top",
//     "Parts/Hair", "Parts/Face", "Parts/Eyewear", each with its alternative pieces;
//   "Bot/Pets": four small pets beside the bot;
//   "NameLabel": the nickname above the head;
//   "CaptureAnchor": at the feet, the anchor of the capture camera, which stands
//     captureYOffset above it, at eye height.
GameObject* BuildGroundBot(World& world, GameObject* parent);

struct BotDistrict {
    std::string name;
    Vec3 spawnPoint;  // on a street crossing
};
// The districts of the default city, each far enough from the start that its bots,
// patrolling round their spawn point, never reach the start area.
std::vector<BotDistrict> DefaultBotDistricts();

// A spawner "BotSpawner <district>" whose bots appear at spawnPoint.
BotSpawnManager* AddBotSpawner(World& world, const BotDistrict& district);

// The default city's bots: one spawner per district, the first bot of each at once.
void AddDefaultBots(World& world);

}  // namespace sky::content
