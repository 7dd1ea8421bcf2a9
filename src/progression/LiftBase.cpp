/*
 * Moves a lift in a straight line between its starting place and a target, in fixed steps. Start
 * records both ends, and HeadTo picks one and sets the lift moving until FixedUpdate finds it has
 * arrived. An automatic lift then waits and shuttles to the other end, while the others leave the
 * next step to OnArrived. Player events come from a TriggerDetector on the trigger's object and go
 * to the derived class.
 */
#include "progression/LiftBase.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "progression/TriggerDetector.h"

namespace sky {

void LiftBase::Start() {
    startPosition = transform().position();
    if (!targetObject) {
        Log::Error("Целевой объект не назначен для лифта " + gameObject().name);
        // hasPath_ stays false here, which makes HeadTo, FixedUpdate and the trigger callbacks do
        // nothing.
        return;
    }
    hasPath_ = true;
    // Read once, so moving the target object later does not change the path.
    targetPosition = targetObject->transform().position();
    currentTarget = startPosition;
    if (!triggerCollider && !autoMove) Log::Warning(MissingTriggerWarning() + gameObject().name);
    // Fields set after the component woke (a builder outside a construction scope).
    Subscribe();
    if (autoMove) StartAutoMove();
}

void LiftBase::OnEnable() { Subscribe(); }

void LiftBase::OnDisable() { Unsubscribe(); }

void LiftBase::Subscribe() {
    // Both OnEnable and Start call this; the check keeps a second call from subscribing twice.
    if (detector_ || !triggerCollider) return;
    GameObject& holder = triggerCollider->gameObject();
    auto* detector = holder.GetComponent<TriggerDetector>();
    // Reuses a detector already on the trigger's object, so several lifts can share one.
    if (!detector) detector = holder.AddComponent<TriggerDetector>();
    Ref<LiftBase> self(this);
    enteredToken_ = detector->OnPlayerEntered.Subscribe([self](GameObject& player) {
        if (LiftBase* lift = self.Get(); lift && lift->hasPath_) lift->OnPlayerEnteredTrigger(player);
    });
    exitedToken_ = detector->OnPlayerExited.Subscribe([self](GameObject& player) {
        if (LiftBase* lift = self.Get(); lift && lift->hasPath_) lift->OnPlayerExitedTrigger(player);
    });
    detector_ = detector;
}

void LiftBase::Unsubscribe() {
    if (TriggerDetector* detector = detector_.Get()) {
        detector->OnPlayerEntered.Unsubscribe(enteredToken_);
        detector->OnPlayerExited.Unsubscribe(exitedToken_);
    }
    detector_.Reset();
}

void LiftBase::FixedUpdate() {
    if (!isMoving || !hasPath_) return;
    const Vec3 here = transform().position();
    const Vec3 to = currentTarget - here;
    const float distance = glm::length(to);
    const float step = speed * static_cast<float>(world().time.fixedDeltaTime);
    // Landing exactly on the target when it is within one step prevents overshoot and a division
    // by zero. At speed 2 and a 0.02 s tick the step is 0.04, so a lift 0.03 away is placed on the
    // target.
    transform().SetPosition(distance <= step ? currentTarget : here + to / distance * step);
    if (glm::length(currentTarget - transform().position()) >= kArrivalDistance) return;
    const bool wasReturning = isReturning;
    // Cleared before the handlers run, as they may start a new trip; OnArrived gets the old value
    // instead.
    isReturning = false;
    if (autoMove) {
        Stop();
        ShuttleAfterDelay();
        return;
    }
    OnArrived(wasReturning);
}

void LiftBase::HeadTo(const Vec3& end) {
    if (!hasPath_) return;
    currentTarget = end;
    // If both ends coincide, the trip counts as outbound.
    isReturning = end == startPosition && !(startPosition == targetPosition);
    // A new trip up makes any older reason to go back stale.
    if (!isReturning) CancelReturn();
    isMoving = true;
}

bool LiftBase::IsAt(const Vec3& p) const { return glm::length(transform().position() - p) < kArrivalDistance; }

void LiftBase::ReturnAfterDelay() {
    // A wait already running is kept: with a delay of 3, requests at seconds 10 and 12 still end
    // at 13.
    if (isReturnPending()) return;
    Ref<LiftBase> self(this);
    returnWait_ = Invoke(
        [self] {
            if (LiftBase* lift = self.Get()) lift->OnReturnWaitEnded();
        },
        returnDelay);
}

void LiftBase::ShuttleAfterDelay() {
    Ref<LiftBase> self(this);
    shuttleWait_ = Invoke(
        [self] {
            if (LiftBase* lift = self.Get()) lift->Shuttle();
        },
        returnDelay);
}

void LiftBase::Shuttle() {
    // Chooses by actual position, so anywhere away from the start sends the lift back there.
    if (IsAt(startPosition)) HeadToTarget();
    else HeadToStart();
}

void LiftBase::Inspect(PropertyVisitor& v) {
    v("speed", speed);
    v("returnToStart", returnToStart);
    v("autoMove", autoMove);
    v("isMoving", isMoving);
    v("isReturning", isReturning);
    v("startPosition", startPosition);
    v("targetPosition", targetPosition);
    v("returnPending", isReturnPending());
}

}  // namespace sky
