/*
 * Picks one of two hint groups at start, then polls the matching controls every frame and destroys
 * a hint on the first use of its control. A check goes on only while its hint exists and its used
 * flag is unset, so Remove runs once per hint at most.
 */
#include "tutorial/TutorialChooseInput.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerInputManager.h"

namespace sky {
namespace {
constexpr const char* kMoveKeys[] = {"w", "a", "s", "d", "up", "down", "left", "right"};
constexpr float kMouseMoveThreshold = 0.1f;
}  // namespace

// Without a PlayerInputManager the answer is false, which selects the desktop hints.
bool TutorialChooseInput::IsMobile() const {
    const PlayerInputManager* input = PlayerInputManager::Instance();
    return input && input->isMobilePlatform;
}

void TutorialChooseInput::Start() {
    const bool mobile = IsMobile();
    if (GameObject* g = uiMobile.Get()) g->SetActive(mobile);
    if (GameObject* g = uiPC.Get()) g->SetActive(!mobile);
}

void TutorialChooseInput::Update() {
    if (IsMobile()) {
        CheckTouch(joystick, joystickTouched);
        CheckTouch(swipe, swipeTouched);
    } else {
        CheckKeys();
        CheckMouse();
    }
}

void TutorialChooseInput::Remove(Ref<GameObject>& hint, bool& used) {
    used = true;
    if (GameObject* g = hint.Get()) world().Destroy(g);
}

void TutorialChooseInput::CheckTouch(Ref<GameObject>& hint, bool& used) {
    GameObject* g = hint.Get();
    const Input* input = world().GetSystem<Input>();
    if (!g || used || !input) return;
    const RectTransform* rect = g->GetComponent<RectTransform>();
    if (!rect) return;
    // Any finger may hit the hint, not just the first. The loop has to end with Remove, since rect
    // belongs to the object just destroyed.
    for (const Touch& t : input->touches())
        if (rect->ContainsScreenPoint(t.position)) return Remove(hint, used);
}

void TutorialChooseInput::CheckKeys() {
    const Input* input = world().GetSystem<Input>();
    if (!wasd || wasdTouched || !input) return;
    for (const char* key : kMoveKeys)
        if (input->KeyDown(key)) return Remove(wasd, wasdTouched);
}

void TutorialChooseInput::CheckMouse() {
    const Input* input = world().GetSystem<Input>();
    // Motion alone is not enough: mouse button 1 must be down in the same frame.
    if (!mouse || mouseMoved || !input || !input->MouseButton(1)) return;
    const float x = input->AxisRaw("Mouse X"), y = input->AxisRaw("Mouse Y");
    // The length of this frame's motion decides: (0.05, 0.05) gives about 0.07 and is ignored,
    // (0.3, 0.4) gives 0.5 and removes the hint.
    if (std::sqrt(x * x + y * y) > kMouseMoveThreshold) Remove(mouse, mouseMoved);
}

}  // namespace sky
