#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderRegistry.h"

namespace sky {

enum class TextAlignment { Left, Center, Right };

// Text placed in the world (signs, name tags over characters). The object's
// position is the anchor; the text is centred on it vertically.
class TextLabel3D : public Component {
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 1.0f;     // height of one line in world units, before the object's scale
    bool faceCamera = true;    // billboard; otherwise the text faces along the object's -Z
    TextAlignment alignment = TextAlignment::Center;
    Color outlineColor = Color(0, 0, 0, 0.8f);
    float outlineWidth = 0.06f;  // fraction of fontSize; 0 draws none

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry::List<TextLabel3D>;
    int renderSlot_ = -1;
};

}  // namespace sky
