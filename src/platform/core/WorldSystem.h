#pragma once
#include "platform/core/FrameTimings.h"

namespace sky {

class World;

// An engine service driven by the world at fixed points of the frame
// (input, physics, navigation, tweens, audio...). Every stage is optional.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnFrameStart() {}              // before Start and the fixed steps (input)
    virtual void OnFixedStep(double /*dt*/) {}  // after FixedUpdate: simulate, then send messages
    virtual void OnAfterUpdate() {}             // after Update (navigation agents)
    virtual void OnTweenStage() {}              // after delayed calls, before LateUpdate
    virtual void OnFrameEnd() {}                // after deferred destruction
    virtual void OnPause(bool /*paused*/) {}  // the app was paused or resumed, after the components heard it
    virtual void OnSceneUnloading() {}
    virtual void OnSceneLoaded() {}             // objects built and awake, nothing started yet

    // Which measured pass OnFrameStart's time belongs to.
    virtual FramePass frameStartPass() const { return FramePass::Input; }

    World* world = nullptr;
};

}  // namespace sky
