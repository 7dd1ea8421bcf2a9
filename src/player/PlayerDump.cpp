/*
 * Collects the player's and the input manager's state into one JSON object whose keys keep the
 * order they are written in.
 */
#include "player/PlayerDump.h"

#include <string>

#include "platform/core/World.h"
#include "platform/text/Format.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"

namespace sky {
namespace {
// The shortest decimal that reads back to the same float ("0.1", not 0.10000000149011612).
double Num(float f) { return std::stod(text::Shortest(f)); }
}  // namespace

nlohmann::ordered_json PlayerDumpSection(World& world) {
    PlayerController* player = PlayerController::Instance();
    // The instance is shared by the whole process, so one living in another world counts as no
    // player here and gives JSON null.
    if (!player || &player->world() != &world) return nullptr;
    nlohmann::ordered_json s;
    const Vec3 p = player->transform().position();
    s["position"] = nlohmann::ordered_json::array({Num(p.x), Num(p.y), Num(p.z)});
    s["IsGrounded"] = player->IsGrounded();
    s["JumpCount"] = player->JumpCount();
    s["VelocityY"] = Num(player->VelocityY());
    s["canJump"] = player->canJump;
    // Without an input manager in this world these four keys are left out, so a reader must treat
    // them as optional.
    if (PlayerInputManager* input = PlayerInputManager::Instance(); input && &input->world() == &world) {
        s["controlsEnabled"] = input->controlsEnabled;
        s["isCameraControlDisabled"] = input->isCameraControlDisabled;
        s["isMobilePlatform"] = input->isMobilePlatform;
        s["isInSpecialMode"] = input->isInSpecialMode;
    }
    return s;
}

}  // namespace sky
