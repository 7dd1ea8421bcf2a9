#include "app/autoplay/Pilot.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/InputDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "player/PlayerController.h"
#include "player/PlayerInputManager.h"
#include "player/TouchField.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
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
    if (touch) return SteerByTouch(world, error, distance);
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

// The stick pushed towards the target as the camera sees it, the camera dragged
// round after it so the player runs ahead rather than sideways.
float Pilot::SteerByTouch(World& world, float error, float distance) {
    PlayerInputManager* controls = PlayerInputManager::Instance();
    Joystick* stick = controls ? controls->leftJoystick.Get() : nullptr;
    Vec2 c[4];
    if (!stick || !IsOnScreen(stick->gameObject()) || !ScreenCorners(stick->gameObject(), c)) {
        Halt();
        return distance;
    }
    const Vec2 centre = glm::floor((c[0] + c[2]) * 0.5f);
    const float radius = std::fabs(c[2].x - c[0].x) * 0.5f * stickPush;
    const float a = error * math::kDeg2Rad;
    const Vec2 to = centre + glm::round(Vec2(std::sin(a), std::cos(a)) * radius * 4.0f) / 4.0f;
    if (!input_.IsTouching(kStickFinger)) input_.TouchBegin(kStickFinger, centre);
    input_.TouchMove(kStickFinger, to);
    Look(world, error);
    return distance;
}

void Pilot::Look(World& world, float error) {
    if (std::fabs(error) <= 15.0f) {
        input_.TouchEnd(kLookFinger);
        return;
    }
    if (!input_.IsTouching(kLookFinger)) {
        lookAt_ = FreeSpot(world);
        input_.TouchBegin(kLookFinger, lookAt_);
        return;  // the drag area takes the finger this frame; the motion counts from the next
    }
    const float pixels = std::clamp(error * 0.5f / touchDegreesPerPixel, -maxPixelsPerFrame, maxPixelsPerFrame);
    lookAt_.x += std::round(pixels * 4) / 4;
    UISystem* ui = world.GetSystem<UISystem>();
    const float width = ui ? ui->screenSize().x : 1280.0f;
    if (lookAt_.x < 0 || lookAt_.x >= width) {
        input_.TouchEnd(kLookFinger);  // the thumb reached the edge: lift it and put it down again
        return;
    }
    input_.TouchMove(kLookFinger, lookAt_);
}

bool Pilot::ScreenCorners(GameObject& g, Vec2 (&corners)[4]) {
    auto* rect = g.GetComponent<RectTransform>();
    if (!rect) return false;
    rect->GetScreenCorners(corners);
    return true;
}

Vec2 Pilot::FreeSpot(World& world) const {
    UISystem* ui = world.GetSystem<UISystem>();
    const Vec2 size = ui ? ui->screenSize() : Vec2(1280, 720);
    const Vec2 spots[] = {{0.5f, 0.6f}, {0.5f, 0.45f}, {0.3f, 0.6f}, {0.7f, 0.6f}, {0.5f, 0.8f}};
    for (const Vec2& s : spots) {
        const Vec2 p = glm::floor(s * size);
        GameObject* hit = ui ? ui->Raycast(p) : nullptr;
        if (!hit || (touch && hit->GetComponent<TouchField>())) return p;
    }
    return glm::floor(spots[0] * size);
}

void Pilot::Halt() {
    if (touch) {
        input_.TouchEnd(kStickFinger);
        input_.TouchEnd(kLookFinger);
        return;
    }
    input_.Key("w", false);
    input_.Key("left shift", false);
    input_.MouseButton(1, false);
}

void Pilot::Jump() {
    if (!touch) {
        input_.Press("space");
        return;
    }
    PlayerInputManager* controls = PlayerInputManager::Instance();
    Button* button = controls ? controls->jumpButton.Get() : nullptr;
    Vec2 c[4];
    if (button && IsOnScreen(button->gameObject()) && ScreenCorners(button->gameObject(), c))
        TapAt((c[0] + c[1] + c[2] + c[3]) * 0.25f);
}

void Pilot::TapAt(Vec2 screen) { input_.Tap(kTapFinger, glm::floor(screen)); }

bool Pilot::Click(World& world, const std::string& path) {
    GameObject* g = world.Find(path);
    if (!g || !g->activeInHierarchy() || !IsOnScreen(*g)) return false;
    auto* rect = g->GetComponent<RectTransform>();
    if (!rect) return false;
    Vec2 c[4];
    rect->GetScreenCorners(c);
    const Vec2 centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    if (touch) {
        TapAt(centre);  // the stick's thumb may stay: a phone player taps with the other hand
        return true;
    }
    Halt();
    input_.MouseTo(centre);
    input_.Click(0);
    return true;
}

}  // namespace sky
