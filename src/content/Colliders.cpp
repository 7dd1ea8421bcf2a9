#include "content/Colliders.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace sky::content {

void AddStaticCollider(GameObject* obj, const Vec3& size, const Vec3& center) {
    if (!obj) return;
    auto* box = obj->AddComponent<BoxCollider>();
    box->size = size;
    box->center = center;
}

}  // namespace sky::content
