#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace sky {

class Collider;
class TriggerDetector;

// What both lifts share: a platform that travels in a straight line at constant speed
// between where it stands when the scene begins and the position of a target object,
// shuttling by itself or started by the player stepping into its boarding trigger.
//
// A lift holds at most one pending wait before it goes back to its start: a second
// reason to go back (the player stepping off mid-trip, then the arrival) joins the
// one already pending instead of leaving a stray wait that would pull the lift back
// in the middle of a later trip.
class LiftBase : public Component {
public:
    Ref<GameObject> targetObject;
    float speed = 2;          // world units per second
    bool returnToStart = false;
    float returnDelay = 3;    // seconds of scaled time
    bool autoMove = false;
    Ref<Collider> triggerCollider;
    Vec3 startPosition{0};
    Vec3 targetPosition{0};
    bool isMoving = false;
    bool isReturning = false;
    Vec3 currentTarget{0};

    // Arrival is closer than this, in world units.
    static constexpr float kArrivalDistance = 0.01f;

    bool isReturnPending() const { return IsInvoking(returnWait_); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Inspect(PropertyVisitor& v) override;

protected:
    virtual void OnPlayerEnteredTrigger(GameObject& player) = 0;
    virtual void OnPlayerExitedTrigger(GameObject& player) = 0;
    virtual void OnArrived(bool wasReturning) = 0;
    // The error and warning lines name the kind of lift.
    virtual const char* MissingTriggerWarning() const = 0;
    // An automatic lift's first trip.
    virtual void StartAutoMove() { HeadTo(targetPosition); }

    bool hasPath() const { return hasPath_; }
    void HeadTo(const Vec3& end);
    void HeadToTarget() { HeadTo(targetPosition); }
    void HeadToStart() { HeadTo(startPosition); }
    void Stop() { isMoving = false; }
    bool IsAt(const Vec3& p) const;
    // Goes back to the start after returnDelay, unless a return is already pending.
    void ReturnAfterDelay();
    void CancelReturn() { CancelInvoke(returnWait_); }
    // The wait of an automatic lift at either end.
    void ShuttleAfterDelay();
    virtual void OnReturnWaitEnded() { HeadToStart(); }

private:
    void Subscribe();
    void Unsubscribe();
    void Shuttle();

    bool hasPath_ = false;
    InvokeToken returnWait_;
    InvokeToken shuttleWait_;
    Ref<TriggerDetector> detector_;
    EventToken enteredToken_;
    EventToken exitedToken_;
};

}  // namespace sky
