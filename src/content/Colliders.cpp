/*
 * Adds solid or trigger boxes to city objects; a null object is ignored. The solid version leaves
 * the object's layer alone, while the trigger version moves the whole object to the layer that
 * rays ignore.
 */
#include "content/Colliders.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"

namespace sky::content {

void AddStaticCollider(GameObject* obj, const Vec3& size, const Vec3& center) {
    if (!obj) return;
    auto* box = obj->AddComponent<BoxCollider>();
    box->size = size;
    box->center = center;
}

void AddTriggerCollider(GameObject* obj, const Vec3& size, const Vec3& center) {
    if (!obj) return;
    auto* box = obj->AddComponent<BoxCollider>();
    box->size = size;
    box->center = center;
    box->isTrigger = true;
    obj->layer = Layers::kIgnoreRaycast;
}

}  // namespace sky::content
