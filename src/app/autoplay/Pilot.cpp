#include "app/autoplay/Pilot.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/InputDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "player/PlayerController.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiDump.h"

namespace sky {

float Pilot::Steer(World& world, const Vec3& target, bool run) {
    // The single instance, not a scene-wide search: this runs every frame.
    PlayerController* player = PlayerController::Instance();
    Camera* cam = Camera::main();
    if (!player || !cam) {
        Halt();
        return 0;
    }
    Vec3 to = target - player->transform().position();
    to.y = 0;
    const float distance = glm::length(to);
    Vec3 forward = cam->transform().forward();
    forward.y = 0;
    if (distance < 0.05f || glm::length(forward) < 1e-4f) {
        Halt();
        return distance;
    }
    forward = glm::normalize(forward);
    const Vec3 right(forward.z, 0, -forward.x);
    const Vec3 dir = to / distance;
    // Positive: the target is to the right of where the camera looks.
    const float error = std::atan2(glm::dot(dir, right), glm::dot(dir, forward)) * math::kRad2Deg;
    if (std::fabs(error) > 2.0f) {
        if (!input_.IsMouseHeld(1)) {
            // The UI takes a press that lands on it: look from a spot where nothing is.
            input_.MouseTo(FreeSpot(world));
            input_.MouseButton(1, true);
        }
        const float pixels = std::clamp(error * 0.5f / degreesPerPixel, -maxPixelsPerFrame, maxPixelsPerFrame);
        input_.MouseMove(Vec2(std::round(pixels * 4) / 4, 0));
    } else {
        input_.MouseButton(1, false);
    }
    const bool walk = std::fabs(error) < walkCone;
    input_.Key("w", walk);
    input_.Key("left shift", walk && run);
    return distance;
}

Vec2 Pilot::FreeSpot(World& world) const {
    UISystem* ui = world.GetSystem<UISystem>();
    const Vec2 size = ui ? ui->screenSize() : Vec2(1280, 720);
    const Vec2 spots[] = {{0.5f, 0.6f}, {0.5f, 0.45f}, {0.3f, 0.6f}, {0.7f, 0.6f}, {0.5f, 0.8f}};
    for (const Vec2& s : spots) {
        const Vec2 p = glm::floor(s * size);
        if (!ui || !ui->Raycast(p)) return p;
    }
    return glm::floor(spots[0] * size);
}

void Pilot::Halt() {
    input_.Key("w", false);
    input_.Key("left shift", false);
    input_.MouseButton(1, false);
}

void Pilot::Jump() { input_.Press("space"); }

bool Pilot::Click(World& world, const std::string& path) {
    GameObject* g = world.Find(path);
    if (!g || !g->activeInHierarchy() || !IsOnScreen(*g)) return false;
    auto* rect = g->GetComponent<RectTransform>();
    if (!rect) return false;
    Vec2 c[4];
    rect->GetScreenCorners(c);
    Halt();
    input_.MouseTo((c[0] + c[1] + c[2] + c[3]) * 0.25f);
    input_.Click(0);
    return true;
}

}  // namespace sky
