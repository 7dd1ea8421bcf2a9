#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace sky {

class AudioClip;
class AudioSource;
class Collider;
class ParticleSystem;
class World;

// A save cube: writes the checkpoint, or a full save, when the player touches it.
// Save points are named "SaveCube (<n>)"; the numbers order them along the route and
// decide where a skip-ahead after a death lands.
//
// After a scene start or a load every save point ignores contacts for a short grace,
// so a player put back onto a cube does not save there at once. Cooldowns are kept as
// the game time they end at: a point switched off or rebuilt mid-cooldown never stays
// locked.
class GameSavePoint : public Component {
public:
    float cooldownTime = 5;
    bool useSimpleCheckpoint = false;
    bool showDebugInfo = true;
    float initialCooldownAfterLoad = 2;
    Ref<ParticleSystem> saveEffect;
    std::shared_ptr<const AudioClip> saveSound;
    Ref<AudioSource> audioSource;
    std::string savePointId;

    // A scene start or a load happened and no save point has been touched since.
    static inline bool gameJustLoaded = true;
    // Game time of that scene start or load.
    static inline double gameLoadedTime = 0;

    // False while this point cools down after a save.
    bool canSave() const;
    // Game time at which the current cooldown ends.
    double cooldownEndsAt() const { return cooldownEndsAt_; }
    // The post-load grace is running for this point's grace length.
    bool isInLoadGrace() const;

    void SaveGame();
    void ResetCooldown();
    // Opens the grace for every save point: called by load points and projectile hits.
    static void ResetAfterLoad(World& world);
    static void ResetAfterLoad();
    // Puts the shared state back as at program start (a fresh world in the same process).
    static void ResetSharedState();

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void Inspect(PropertyVisitor& v) override;

private:
    double Now() const;
    double cooldownEndsAt_ = -1;
    // The world and scene load that last opened the grace: a new scene, or a new
    // world in the same process, opens it again.
    static inline long long graceSceneLoad_ = -1;
    static inline uint64_t graceWorld_ = 0;
};

}  // namespace sky
