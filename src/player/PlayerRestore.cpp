/*
 * Checks the position each frame and, once it is out of the world, moves the object to
 * teleportPoint. Start only reports missing references; Teleport tests them again on every call.
 * While one is missing, warned_ limits the warning to one per fall.
 */
#include "player/PlayerRestore.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"

namespace sky {

void PlayerRestore::Start() {
    characterController = GetComponent<CharacterController>();
    if (!teleportPoint) Log::Error("PlayerRestore: Точка телепортации не назначена!");
    if (!characterController) Log::Error("PlayerRestore: CharacterController не найден на игроке!");
}

bool PlayerRestore::IsOutOfWorld(const Vec3& p) const {
    // Needed because NaN < -50 is false, so a broken position would pass as in the world.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return true;
    return p.y < minY;
}

void PlayerRestore::Update() {
    if (!IsOutOfWorld(transform().position())) {
        warned_ = false;
        return;
    }
    Teleport();
}

void PlayerRestore::Teleport() {
    Transform* point = teleportPoint.Get();
    CharacterController* cc = characterController.Get();
    if (!point || !cc) {
        // Once per fall: the player stays out of the world and this runs every frame.
        if (!warned_) Log::Warning(kMissingWarning);
        warned_ = true;
        return;
    }
    cc->SetEnabled(false);
    // The point must itself lie at or above minY, or the next Update teleports again.
    transform().SetPosition(point->position());
    cc->SetEnabled(true);
    Log::Info(std::string("Игрок был телепортирован на точку: ") + point->gameObject().name);
}

void PlayerRestore::Inspect(PropertyVisitor& v) {
    v("minY", minY);
    v("teleportPoint", teleportPoint ? teleportPoint->gameObject().name : std::string());
}

}  // namespace sky
