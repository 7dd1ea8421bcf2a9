#pragma once
#include <string>

#include "platform/core/Component.h"

namespace sky {

// Keeps the label it sits on at the game state's maximum jump height while it is
// shown, so an offer about that height never reads a value the HUD has moved past
// (the height grows while the offer waits for an answer).
class LiveJumpHeightText : public Component {
public:
    std::string prefix = "<color=#00FF00>";
    std::string suffix = "m";

    void OnEnable() override;
    void Update() override;

private:
    void Refresh(bool force);
    float shown_ = 0;  // height units last written
};

}  // namespace sky
