#include <nlohmann/json.hpp>

#include "app/automation/DumpRegistry.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/text/Format.h"

namespace sky {
namespace {

// Floats go out as the shortest decimal that reads back to the same float ("0.1", not 0.10000000149011612).
double Num(float f) { return std::stod(text::Shortest(f)); }
nlohmann::ordered_json Vec(const Vec3& v) { return nlohmann::ordered_json::array({Num(v.x), Num(v.y), Num(v.z)}); }

void PlayerSection(World& world, nlohmann::ordered_json& s) {
    GameObject* player = world.FindWithTag("Player");
    if (!player) {
        s = nullptr;
        return;
    }
    s["position"] = Vec(player->transform().position());
    // PHYSICS SEAM: the character controller reports these once it exists.
    s["grounded"] = false;
    s["velocityY"] = 0.0;
}

void CameraSection(World&, nlohmann::ordered_json& s) {
    Camera* c = Camera::main();
    if (!c) {
        s = nullptr;
        return;
    }
    s["position"] = Vec(c->transform().position());
    s["forward"] = Vec(c->transform().forward());
    s["fieldOfView"] = Num(c->fieldOfView);
}

}  // namespace

void RegisterDefaultDumpSections(DumpRegistry& registry) {
    registry.Register("player", PlayerSection);
    registry.Register("camera", CameraSection);
}

}  // namespace sky
