#include "player/CameraDump.h"

#include <string>

#include "platform/core/World.h"
#include "platform/text/Format.h"
#include "player/CameraController.h"

namespace sky {
namespace {
// The shortest decimal that reads back to the same float, so 20 prints as 20, not 20.000000298.
double Num(float f) { return std::stod(text::Shortest(f)); }
}  // namespace

nlohmann::ordered_json CameraDumpSection(World& world) {
    CameraController* camera = CameraController::Instance();
    // The single instance is process-wide; only this world's camera counts.
    if (!camera || &camera->world() != &world) camera = world.FindObjectOfType<CameraController>();
    if (!camera) return nullptr;
    nlohmann::ordered_json s;
    s["yaw"] = Num(camera->currentYaw);
    s["pitch"] = Num(camera->currentPitch);
    s["distance"] = Num(camera->currentDistance);
    return s;
}

}  // namespace sky
