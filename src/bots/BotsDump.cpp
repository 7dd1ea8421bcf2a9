/*
 * Builds the JSON section by walking the world's BotController objects and reading position,
 * behaviour and health from each. A bot lacking a component still gets its entry, with a
 * substitute value.
 */
#include "bots/BotsDump.h"

#include <string>

#include "bots/BotBehavior.h"
#include "bots/BotController.h"
#include "bots/BotHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/text/Format.h"

namespace sky {
namespace {
using Json = nlohmann::ordered_json;

// Goes through the float's text because a direct widening of 0.1f to double would print as
// 0.10000000149011612.
double Num(float f) { return std::stod(text::Shortest(f)); }
}  // namespace

nlohmann::ordered_json BotsDumpSection(World& world) {
    Json list = Json::array();
    for (BotController* bot : world.FindObjectsOfType<BotController>()) {
        const Vec3 p = bot->transform().position();
        const BotBehavior* behavior = bot->GetComponent<BotBehavior>();
        const BotHealth* health = bot->botHealth.Get();
        Json b = Json::object();
        b["name"] = bot->randomName;
        b["state"] = behavior ? BotStateName(behavior->currentState) : "None";
        b["position"] = Json::array({Num(p.x), Num(p.y), Num(p.z)});
        // Null tells a bot without a health component from one whose health is 0.
        b["health"] = health ? Json(Num(health->currentHealth)) : Json(nullptr);
        b["wins"] = bot->botWins;
        list.push_back(std::move(b));
    }
    Json s = Json::object();
    // The count must be read before the list is moved into the section below.
    s["count"] = list.size();
    s["isLoadingCheckpoint"] = BotBehavior::IsLoadingCheckpoint();
    s["bots"] = std::move(list);
    return s;
}

}  // namespace sky
