/*
 * Takes the camera by its tag at the start unless one is set, then rebuilds the label's rotation
 * from the camera's forward and up axes.
 */
#include "hud/HighlightTextBillboard.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sky {

void HighlightTextBillboard::Start() {
    if (!mainCamera) mainCamera = world().FindWithTag("MainCamera");
}

void HighlightTextBillboard::LateUpdate() {
    GameObject* cam = mainCamera.Get();
    if (!cam) return;
    const Transform& c = cam->transform();
    transform().SetRotation(math::LookRotation(c.forward(), c.up()));
}

}  // namespace sky
