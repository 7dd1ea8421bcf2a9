/*
 * Moves the preview panel and camera together towards a target height, distance and view size.
 * Awake resolves the two components, Start eases to the defaults, and later calls to
 * SetCameraSettings replace the running move. Transition computes each frame's values and
 * SetValues writes them to whichever component exists.
 */
#include "shop/ShopCameraInventoryController.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void ShopCameraInventoryController::Awake() {
    rectTransform = GetComponent<RectTransform>();
    if (!rectTransform) Log::Error("ShopCameraInventoryController: RectTransform не найден.");
    cameraComponent = previewCamera ? previewCamera : Ref<Camera>(GetComponent<Camera>());
    if (Camera* cam = cameraComponent.Get()) cam->orthographic = true;
    else Log::Error("ShopCameraInventoryController: Компонент Camera не найден.");
}

void ShopCameraInventoryController::Start() { ResetCameraSettings(); }

void ShopCameraInventoryController::SetCameraSettings(float targetPosY, float targetPosZ, float targetSize) {
    // Two live transitions would both write the same values each frame, so the old one is stopped
    // first. The new one reads its start from the current state, which lets a move be redirected
    // midway without a jump.
    if (transition_) StopRoutine(transition_);
    transition_ = StartRoutine(Transition(targetPosY, targetPosZ, targetSize));
}

Routine ShopCameraInventoryController::Transition(float targetPosY, float targetPosZ, float targetSize) {
    const RectTransform* rect = rectTransform.Get();
    const Camera* cam = cameraComponent.Get();
    // Without a panel or camera the target doubles as the start, so the interpolation stays
    // constant for that part.
    const float fromY = rect ? rect->anchoredPosition.y : targetPosY;
    const float fromZ = cam ? cam->transform().localPosition().z : targetPosZ;
    const float fromSize = cam ? cam->orthographicSize : targetSize;
    double elapsed = 0;
    while (elapsed < transitionDuration) {
        // At 0.25 s of a 0.5 s move t is 0.5, so a size going from 5 to 3 stands at 4.
        const float t = std::clamp(static_cast<float>(elapsed / transitionDuration), 0.0f, 1.0f);
        SetValues(fromY + (targetPosY - fromY) * t, fromZ + (targetPosZ - fromZ) * t, fromSize + (targetSize - fromSize) * t);
        co_await NextFrame();
        elapsed += world().time.deltaTime;
    }
    // The loop ends once elapsed reaches the duration, without a pass at t = 1, so the exact
    // targets are written here.
    SetValues(targetPosY, targetPosZ, targetSize);
    transition_ = {};
}

void ShopCameraInventoryController::SetValues(float posY, float posZ, float size) {
    if (RectTransform* rect = rectTransform.Get()) rect->anchoredPosition.y = posY;
    if (Camera* cam = cameraComponent.Get()) {
        Vec3 p = cam->transform().localPosition();
        p.z = posZ;
        cam->transform().SetLocalPosition(p);
        cam->orthographicSize = size;
    }
}

void ShopCameraInventoryController::Inspect(PropertyVisitor& v) {
    v("isTransitioning", isTransitioning());
    if (const Camera* cam = cameraComponent.Get()) v("orthographicSize", cam->orthographicSize);
}

}  // namespace sky
