#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "finale/DestructionParticleEffect.h"
#include "platform/core/Component.h"

namespace sky {

class Collider;
class MeshRenderer;
class PostLevelController;

// How an obstacle of the finale reacts when the falling player goes through it: after
// a hard hit it shatters into particles of its own colour and is hidden a moment
// later; after a weak one it is knocked away, spinning. Children tagged "WinBonus"
// stay where they are when it shatters. Enabling the obstacle makes it whole again.
class PostLevelObstaclesDestroy : public Component {
public:
    std::vector<DestructionParticleEffect> destructionParticleEffects;
    bool useSlowMotion = true;
    bool reactToDirectCollision = true;

    // ---- run-time state
    bool isDestroying = false;  // shattered or knocked away since the last enabling
    // Shared by every obstacle: an id held here would make its obstacle ignore the player.
    // Emptied when the finale is enabled and by an obstacle made just after a scene load.
    static std::unordered_map<uint64_t, bool> processingObjects;
    Ref<Collider> cachedCollider;
    Ref<MeshRenderer> cachedRenderer;
    Vec3 originalLocalPosition{0};
    Quat originalLocalRotation{1, 0, 0, 0};
    int currentSoundIndex = 0;  // next of "GoodHit1".."GoodHit3"

    static constexpr float kHardHitPower = 0.8f;
    static constexpr float kKnockAwayTimeScale = 0.8f;
    static constexpr float kSlowMotionReturn = 0.2f;  // seconds of real time
    static constexpr float kFlyDistance = 7.5f;       // world units
    static constexpr float kFlyDuration = 0.8f;       // seconds
    static constexpr double kEffectLifetime = 2;      // seconds

    uint64_t ObjectId() const;
    void Shatter();
    void KnockAway();
    // Slowed time for `duration` seconds of real time, then back over `transition`
    // seconds to the finale's own scale (or, without a finale, to the scale found). A
    // newer slow motion or an encounter takes over from a running one.
    static Routine SlowMotion(World* world, Ref<PostLevelController> controller, float duration, float timeScale,
                              float transition);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void Inspect(PropertyVisitor& v) override;

private:
    bool CheckCollider();
    PostLevelController* Controller() const;
    void StartSlowMotion(float timeScale);
    Vec3 Centre() const;
    Color ObstacleColor() const;
    void NextHitSound();
    void SetPartsEnabled(bool renderers, bool colliders, bool enabled, bool includeInactive, bool spareWinBonus);
    Routine PlayEffect(DestructionParticleEffect effect, Vec3 centre, Color color);
    Routine HideAfterShatter(float delay);
    void FlyAway();

    static uint64_t latestSlowMotion_;
};

}  // namespace sky
