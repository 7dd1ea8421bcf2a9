#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sky {

// Fades the main camera's background from sky blue at the ground to black high above.
class BackgroundColorChanger : public Component {
public:
    Color groundColor{0.53f, 0.81f, 0.92f, 1};
    Color spaceColor{0, 0, 0, 1};
    float startHeight = 0;   // world height
    float endHeight = 1000;  // world height

    Color ColorAt(float height) const;

    void Update() override;
};

}  // namespace sky
