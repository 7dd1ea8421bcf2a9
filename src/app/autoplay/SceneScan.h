#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace sky {

class BotBehavior;
class BotHealth;
class ModalPanel;
class PetController;
class PortalController;
class RebirthController;
class World;

// The components the invariant checker watches, found with as few walks of the scene
// as it can: a walk costs more than a frame. What the city builds once (rebirth
// stations, portals, the pets) is found again when the world changes and now and then;
// what comes and goes (bots, their health, dialogs) every `kFrames` frames, in the same
// walk that tests every object's transform for non-finite values.
class SceneScan {
public:
    static constexpr int kFrames = 60;
    static constexpr int kStaticFrames = 600;

    // Before the checks of a frame; `fresh`: a world just attached.
    void Update(World& world, int64_t frame, bool fresh);

    std::vector<Ref<RebirthController>> rebirths;
    std::vector<Ref<PortalController>> portals;
    std::vector<Ref<PetController>> pets;  // every pet the pet managers hold
    std::vector<Ref<BotBehavior>> bots;
    std::vector<Ref<BotHealth>> healths;
    std::vector<Ref<ModalPanel>> panels;
    // The first object whose transform was not finite in this frame's walk, or empty;
    // whether this frame walked at all.
    std::string nonFinite;
    bool walked = false;

private:
    void WalkDynamic(World& world);
    void FindStatic(World& world);

    uint64_t serial_ = 0;
    int64_t staticAt_ = -1;
};

}  // namespace sky
