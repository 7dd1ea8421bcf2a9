#pragma once
#include <string>

#include "platform/core/Component.h"

namespace sky {

class CharacterController;
class Collider;
class MeshRenderer;

// A guide arrow that hides while the player stands in its trigger box, and shows
// again when the player steps out or walks away.
class ArrowHide : public Component {
public:
    Ref<MeshRenderer> targetRenderer;  // its own when not set
    Ref<Collider> triggerCollider;     // its own when not set
    bool debugMode = true;             // write the debug lines
    std::string arrowId;               // "<name>_<position>", for the logs
    float updateInterval = 0.1f;       // seconds of game time
    double lastUpdateTime = 0;

    // Closer than this the arrow looks at the player's box, in world units.
    static constexpr float kNearDistance = 10;

    // The player's controller, shared by all arrows. Found again when the one stored
    // is gone, so the arrows of a reloaded scene still see the new player.
    static CharacterController* PlayerController();
    static bool initialized() { return initialized_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void FindPlayer();
    void Refresh();
    static inline Ref<CharacterController> playerController_;
    static inline bool initialized_ = false;
    bool hasParts_ = false;
};

}  // namespace sky
