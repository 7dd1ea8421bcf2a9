#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace sky {

class Collider;
class GameObject;
class World;
struct Collision;

// A volume that sends the player back when touched: through the death flow to the
// last checkpoint, or through a full load. All load points share one short cooldown,
// kept as the game time it ends at, so a load point destroyed while it runs (a load
// rebuilds parts of the scene) cannot leave every load point locked.
class GameLoadPoint : public Component {
public:
    bool usePlayerTag = true;
    std::string playerTag = "Player";
    bool useSimpleCheckpoint = false;
    bool showDebugMessage = true;
    // Acts on its first contact only, until the scene loads again: the start pad's full
    // load restores a save when a launch begins, and walking back onto the pad later must
    // not roll the game back to that save.
    bool loadOncePerScene = false;

    // ---- run-time state
    bool hasLoaded = false;

    static inline float cooldownTime = 3;
    // Game time at which the shared cooldown ends, and the world whose clock that is.
    static inline double cooldownEndsAt = -1;
    static inline uint64_t cooldownWorld = 0;

    // The shared cooldown is running. One started in another world (a world that has
    // gone, in the same process), or a stored end further away than one cooldown (a
    // clock that started over), counts as over.
    static bool IsOnCooldown(const World& world);
    static void ResetSharedState() {
        cooldownEndsAt = -1;
        cooldownWorld = 0;
    }

    void LoadGame();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void Inspect(PropertyVisitor& v) override;

private:
    // The checks common to both contact paths; true when the contact should load.
    bool Accepts(GameObject& other, bool logCooldown);
    void HitAndLoad();
    // Informational lines only while showDebugMessage is on.
    void Info(const std::string& line) const;
};

}  // namespace sky
