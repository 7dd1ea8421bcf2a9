/*
 * Declares the record kept for each routine and the scheduler that owns these records. list_ holds
 * them in start order and byId_ finds the unfinished ones, so a handle is just an id that stops
 * resolving once its routine ends.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace sky {

class Component;
class World;

struct RoutineState {
    uint64_t id = 0;
    Routine::Handle handle;
    Ref<Component> owner;
    // Tells a routine started without an owner from one whose owner has died.
    bool hasOwner = false;
    RoutineScheduler* scheduler = nullptr;
    WaitRequest wait;
    int64_t setFrame = 0;
    int64_t setFixed = 0;
    double target = 0;
    bool running = false;
    bool finished = false;
};

// Drives routines at their stages of the frame. Routines belong to the component
// that started them and end with its object.
class RoutineScheduler {
public:
    explicit RoutineScheduler(World& w) : world_(w) {}
    ~RoutineScheduler();

    RoutineHandle Start(Routine r, Component* owner);
    void Stop(RoutineHandle h);
    void StopOwnedBy(const Component* owner);
    bool IsRunning(RoutineHandle h) const;
    // Includes finished routines not yet collected.
    size_t Count() const { return list_.size(); }

    void RunFrameStage();
    void RunEndOfFrame();
    void RunFixedStage();
    void StopAll();

    World& world() { return world_; }
    void SetWait(RoutineState& s, WaitRequest req);

private:
    bool Ready(const RoutineState& s, WaitKind stage) const;
    void Resume(RoutineState& s);
    void Run(WaitKind stage);
    void Collect();

    World& world_;
    std::vector<std::unique_ptr<RoutineState>> list_;
    std::unordered_map<uint64_t, RoutineState*> byId_;
    uint64_t nextId_ = 0;
    int64_t fixedCount_ = 0;
    // Depth of nested walks and resumes; records are freed only at zero.
    int running_ = 0;
};

}  // namespace sky
