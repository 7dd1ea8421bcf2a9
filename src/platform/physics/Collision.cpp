/*
 * Looks up the object, transform, body and tag behind a contact or a query hit. The results hold
 * only a Ref to the collider, so each accessor resolves it when called and gives null, false or an
 * empty view if there is no collider.
 */
#include "platform/physics/Collision.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace sky {

Collider* Collision::collider() const { return other.Get(); }
GameObject* Collision::gameObject() const {
    Collider* c = other.Get();
    return c ? &c->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    Collider* c = other.Get();
    return c ? &c->transform() : nullptr;
}
// The body is looked up now, not at the time of contact, so one disabled since then gives null.
Rigidbody* Collision::rigidbody() const {
    Collider* c = other.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

Collider* RaycastHit::collider() const { return hitCollider.Get(); }
GameObject* RaycastHit::gameObject() const {
    Collider* c = hitCollider.Get();
    return c ? &c->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    Collider* c = hitCollider.Get();
    return c ? &c->transform() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = hitCollider.Get();
    return c ? c->attachedRigidbody() : nullptr;
}
bool RaycastHit::CompareTag(std::string_view t) const {
    Collider* c = hitCollider.Get();
    return c && c->gameObject().CompareTag(t);
}
// A view into the object's own tag, not a copy: don't keep it beyond the object or a change of its
// tag.
std::string_view RaycastHit::tag() const {
    Collider* c = hitCollider.Get();
    return c ? std::string_view(c->gameObject().tag) : std::string_view();
}

}  // namespace sky
