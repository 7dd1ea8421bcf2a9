#include "content/Colliders.h"

namespace sky::content {

void AddStaticCollider(GameObject* obj, const Vec3& size, const Vec3& center) {
    (void)obj;
    (void)size;
    (void)center;
}

void AddPlayerController(GameObject* player, float radius, float height) {
    (void)player;
    (void)radius;
    (void)height;
}

}  // namespace sky::content
