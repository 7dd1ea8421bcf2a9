#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace sky {

class Button;

// Turns its object (the shop's preview model) while a rotate button is held: left
// about -rotationAxis, right about +rotationAxis, world axes.
class ModelButtonRotator : public Component {
public:
    Vec3 rotationAxis{0, 1, 0};
    float rotationSpeed = 90;  // degrees per second
    Ref<Button> rotateLeftButton;
    Ref<Button> rotateRightButton;

    // ---- run-time state
    bool isRotatingLeft = false;
    bool isRotatingRight = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void Bind(Button* button, bool left, EventToken& down, EventToken& up);
    void Unbind(Button* button, EventToken& down, EventToken& up);

    EventToken leftDown_, leftUp_, rightDown_, rightUp_;
};

}  // namespace sky
