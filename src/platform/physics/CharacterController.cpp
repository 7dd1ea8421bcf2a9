/*
 * Moves a capsule on request by handing the motion to the world's physics, and describes that
 * capsule in unscaled local units. The grounded state, flags and velocity are not written here.
 */
#include "platform/physics/CharacterController.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace sky {

CollisionFlags CharacterController::Move(const Vec3& motion) {
    auto* ps = world().GetSystem<PhysicsSystem>();
    if (!ps || !isActiveAndEnabled()) {
        // The flag silences repeats, so a caller that keeps moving a disabled controller gets one
        // log line.
        if (!warnedInactive_) {
            warnedInactive_ = true;
            Log::Error(std::string("CharacterController: Move вызван у ") +
                       (ps ? "неактивного контроллера" : "контроллера в мире без физики") + " \"" +
                       gameObject().name + "\"");
        }
        return CollisionFlags::None;
    }
    return ps->impl().MoveController(*this, motion);
}

ColliderShapeDesc CharacterController::ShapeDesc() const {
    ColliderShapeDesc d;
    d.type = ColliderType::Controller;
    d.center = center;
    d.radius = radius;
    d.height = height;
    d.skinWidth = skinWidth;
    return d;
}

}  // namespace sky
