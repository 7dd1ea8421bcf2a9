#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/WorldSystem.h"
#include "platform/tween/TweenBody.h"
#include "platform/tween/TweenHandle.h"

namespace sky {

class Object;
class SequenceBody;

// Runs a world's tweens once a frame, after the delayed calls and before
// LateUpdate. Scaled tweens take the frame's scaled time (frozen at time scale 0),
// unscaled ones the real frame time.
//
// Kills are deferred: a killed tween is marked at once (its on-kill fires then)
// and freed at the end of the next tween stage, so callbacks may kill anything,
// themselves included. A tween whose target died is dropped silently, with no
// callbacks at all: they usually belong to the dead object. Tweens without a
// target are dropped silently when the scene unloads, for the same reason.
class TweenSystem : public WorldSystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    void OnTweenStage() override;
    void OnSceneUnloading() override;

    // Takes a new top-level tween; it first moves in the next tween stage that runs.
    TweenHandle Add(std::unique_ptr<TweenBody> body);
    TweenBody* Find(uint64_t id) const;  // killed ones included; nested ones too
    // Hands a top-level tween that has not run yet to a sequence.
    std::unique_ptr<TweenBody> TakeForSequence(uint64_t id);

    // complete: jump to the end first (on-complete fires once), then kill.
    void Kill(TweenBody& body, bool complete);
    void Complete(TweenBody& body);
    // Top-level tweens of a target (those inside sequences go with their sequence).
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object* target) const;
    int ActiveCount() const;  // top-level tweens alive

    uint32_t serial() const { return serial_; }
    static TweenSystem* FromSerial(uint32_t serial);

private:
    // Holds the lists still (and frees killed tweens only) while any callback may run.
    struct Busy {
        explicit Busy(TweenSystem& s) : sys(s) { ++sys.updating_; }
        ~Busy() {
            if (--sys.updating_ == 0) sys.Sweep();
        }
        TweenSystem& sys;
    };
    void Index(TweenBody& body);
    void Unindex(TweenBody& body);
    void MarkKilled(TweenBody& body, bool silent);
    void Sweep();
    bool Alive(const TweenBody& b) const { return !b.killed && !b.TargetDead(); }

    std::vector<std::unique_ptr<TweenBody>> active_;
    std::vector<std::unique_ptr<TweenBody>> pending_;  // added during the stage
    std::unordered_map<uint64_t, TweenBody*> index_;
    uint64_t nextId_ = 1;
    uint32_t serial_;
    int updating_ = 0;
};

}  // namespace sky
