#pragma once
#include "platform/core/Component.h"

namespace sky {

// Shows the touch hints on a phone and the keyboard-and-mouse hints elsewhere, and
// removes each hint the first time the player uses its control.
class TutorialChooseInput : public Component {
public:
    Ref<GameObject> uiMobile;
    Ref<GameObject> uiPC;
    Ref<GameObject> joystick;
    Ref<GameObject> swipe;
    Ref<GameObject> wasd;
    Ref<GameObject> mouse;

    // ---- run-time state
    bool joystickTouched = false;
    bool swipeTouched = false;
    bool wasdTouched = false;
    bool mouseMoved = false;

    void Start() override;
    void Update() override;

private:
    bool IsMobile() const;
    void CheckTouch(Ref<GameObject>& hint, bool& used);
    void CheckKeys();
    void CheckMouse();
    void Remove(Ref<GameObject>& hint, bool& used);
};

}  // namespace sky
