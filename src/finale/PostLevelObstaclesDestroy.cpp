/*
 * Makes an obstacle react to the player's touch: a hard hit shatters it with particle effects, a
 * weaker one knocks it away in a tween, and both can slow time. OnTriggerEnter chooses between
 * them by the power last picked on the slider, and isDestroying keeps a second reaction out.
 * Enabling the object undoes everything, so an obstacle can be used again. Slow motions share one
 * static counter, through which the newest one takes the clock over from those before it.
 */
#include "finale/PostLevelObstaclesDestroy.h"

#include <string>

#include "audio/AudioManager.h"
#include "finale/PostLevelController.h"
#include "finale/PostLevelObstaclesController.h"
#include "finale/PostLevelPowerAdjust.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"

namespace sky {

std::unordered_map<uint64_t, bool> PostLevelObstaclesDestroy::processingObjects;
// Number of the newest slow motion; an older one compares its own number with this and gives up.
uint64_t PostLevelObstaclesDestroy::latestSlowMotion_ = 0;

namespace {
constexpr const char* kHitSounds[] = {"GoodHit1", "GoodHit2", "GoodHit3"};
}

uint64_t PostLevelObstaclesDestroy::ObjectId() const {
    const GameObject& g = gameObject();
    // Index in the upper half, generation in the lower: index 5 with generation 2 gives
    // 21474836482. An object that reuses the index under a new generation so gets a different id.
    return (static_cast<uint64_t>(g.HandleIndex()) << 32) | g.HandleGeneration();
}

PostLevelController* PostLevelObstaclesDestroy::Controller() const {
    return world().FindObjectOfType<PostLevelController>(true);
}

// ---------------------------------------------------------------- life cycle

void PostLevelObstaclesDestroy::Awake() {
    // The map is static and outlives a scene, so marks from the previous one are dropped while the
    // level is still new.
    if (world().time.timeSinceLevelLoad < 1) processingObjects.clear();
    cachedCollider = GetComponent<Collider>();
    cachedRenderer = GetComponent<MeshRenderer>();
    // FlyAway moves and turns the object itself; OnEnable needs this pose to bring it back.
    originalLocalPosition = transform().localPosition();
    originalLocalRotation = transform().localRotation();
}

void PostLevelObstaclesDestroy::Start() { CheckCollider(); }

bool PostLevelObstaclesDestroy::CheckCollider() {
    if (!cachedCollider) cachedCollider = GetComponent<Collider>();
    Collider* collider = cachedCollider.Get();
    if (!collider) {
        Log::Warning("[PostLevelObstaclesDestroy] На объекте " + gameObject().name + " отсутствует коллайдер");
        return false;
    }
    if (!collider->isTrigger) {
        Log::Warning("[PostLevelObstaclesDestroy] Коллайдер на объекте " + gameObject().name +
                     " не является триггером. Установка isTrigger = true");
        // OnTriggerEnter depends on the collider being a trigger, so a solid one is converted here
        // and not just reported.
        collider->isTrigger = true;
    }
    if (!GetComponent<PostLevelObstaclesController>())
        Log::Warning("[PostLevelObstaclesDestroy] На объекте " + gameObject().name +
                     " отсутствует PostLevelObstaclesController");
    return true;
}

void PostLevelObstaclesDestroy::OnEnable() {
    // Routines and tweens go first: a pending HideAfterShatter or a flight still running would
    // otherwise hide or move the obstacle after it has been made whole.
    StopAllRoutines();
    Tween::Kill(&transform());
    isDestroying = false;
    processingObjects.erase(ObjectId());
    // Win bonuses and inactive descendants are switched on here too, unlike in the calls that hide
    // the parts after a hit.
    SetPartsEnabled(true, true, true, true, false);
    CheckCollider();
    transform().SetLocalPosition(originalLocalPosition);
    transform().SetLocalRotation(originalLocalRotation);
}

void PostLevelObstaclesDestroy::OnDisable() {
    // Switched back on before the detector below measures the collider for its new reach. Objects
    // tagged WinBonus keep the state they have.
    SetPartsEnabled(true, true, true, true, true);
    if (auto* detector = GetComponent<PostLevelObstaclesController>()) detector->ResetAndRecalculateDetection();
}

void PostLevelObstaclesDestroy::SetPartsEnabled(bool renderers, bool colliders, bool enabled, bool includeInactive,
                                                bool spareWinBonus) {
    gameObject().ForEachDescendant(
        [&](GameObject& g) {
            // Leaves the callback for this one object, so its renderers and colliders are not
            // touched.
            if (spareWinBonus && g.CompareTag("WinBonus")) return;
            if (renderers)
                for (MeshRenderer* r : g.GetComponents<MeshRenderer>()) r->SetEnabled(enabled);
            if (colliders)
                for (Collider* c : g.GetComponents<Collider>()) c->SetEnabled(enabled);
        },
        includeInactive);
}

// ---------------------------------------------------------------- the touch

void PostLevelObstaclesDestroy::OnTriggerEnter(Collider& other) {
    if (!reactToDirectCollision || isDestroying || processingObjects.count(ObjectId()) ||
        !other.gameObject().CompareTag("Player"))
        return;
    // A box is preferred when the object has several colliders. If the one found is a sphere, the
    // touch is ignored.
    Collider* own = GetComponent<BoxCollider>();
    if (!own) own = GetComponent<Collider>();
    if (!own || own->type() == ColliderType::Sphere) return;
    PostLevelController* controller = Controller();
    // While the power is still being picked, actualPower is not the player's choice yet, so a
    // touch during the encounter does nothing.
    if (controller && controller->isSlowingTime) return;
    PostLevelPowerAdjust* adjust = controller ? controller->powerAdjust.Get() : nullptr;
    // With no slider to ask, the obstacle shatters.
    if (!adjust || adjust->actualPower >= kHardHitPower) Shatter();
    else KnockAway();
}

void PostLevelObstaclesDestroy::Shatter() {
    if (isDestroying) return;
    isDestroying = true;
    PostLevelController* controller = Controller();
    // The 0 makes SlowMotion use the finale's destructionTimeScale. During an encounter the clock
    // belongs to the controller, so none is started.
    if (useSlowMotion && !(controller && controller->isSlowingTime)) StartSlowMotion(0);
    // Centre and colour are taken now, because delayed effects may start after the obstacle has
    // been hidden or changed.
    const Vec3 centre = Centre();
    const Color color = ObstacleColor();
    for (const DestructionParticleEffect& effect : destructionParticleEffects)
        if (effect.particlePrefab) StartRoutine(PlayEffect(effect, centre, color));
    // Without a controller the delay is 0 and the parts are hidden right away.
    StartRoutine(HideAfterShatter(controller ? controller->destroyDelay : 0));
}

void PostLevelObstaclesDestroy::KnockAway() {
    // Played before the guard, so the sound is heard even if the obstacle is already breaking.
    if (auto* audio = AudioManager::Instance()) audio->PlayCommonSound("WrongHit");
    if (isDestroying) return;
    isDestroying = true;
    PostLevelController* controller = Controller();
    if (useSlowMotion && !(controller && controller->isSlowingTime)) StartSlowMotion(kKnockAwayTimeScale);
    FlyAway();
}

Vec3 PostLevelObstaclesDestroy::Centre() const {
    const Collider* c = cachedCollider.Get();
    return c ? c->bounds().center : transform().position();
}

Color PostLevelObstaclesDestroy::ObstacleColor() const {
    const MeshRenderer* r = cachedRenderer.Get();
    if (!r) return Color::White();
    const Material& m = r->drawMaterial();
    // White leaves the particles untinted when there is no renderer or the material has no such
    // colour.
    return m.HasProperty("_Color") ? m.color() : Color::White();
}

void PostLevelObstaclesDestroy::NextHitSound() {
    const std::string name = kHitSounds[currentSoundIndex];
    // Steps through 0, 1, 2 and back: (2 + 1) % 3 is 0, so the index stays inside the table of
    // three.
    currentSoundIndex = (currentSoundIndex + 1) % 3;
    if (auto* audio = AudioManager::Instance()) audio->PlayCommonSound(name);
}

// The arguments are copies, since the routine can outlast the loop in Shatter that started it.
Routine PostLevelObstaclesDestroy::PlayEffect(DestructionParticleEffect effect, Vec3 centre, Color color) {
    if (effect.delay > 0) co_await WaitSeconds(effect.delay);
    Vec3 at = centre + effect.offset;
    if (effect.useRandomOffset) {
        const float r = effect.randomOffsetRange;
        at.x += world().random.Range(-r, r);
        at.y += world().random.Range(-r, r);
        at.z += world().random.Range(-r, r);
    }
    NextHitSound();
    // The quaternion takes w first, so this is no rotation.
    GameObject* instance = world().Instantiate(effect.particlePrefab, at, Quat(1, 0, 0, 0));
    if (!instance) co_return;
    // The hit sound above takes the place of the effect's own audio source.
    if (auto* source = instance->GetComponent<AudioSource>()) source->SetEnabled(false);
    if (auto* ps = instance->GetComponent<ParticleSystem>()) {
        // Set before Play, so the first particles already have the obstacle's colour.
        ps->startColor = ColorRange(color);
        ps->Play();
    }
    world().Destroy(instance, kEffectLifetime);
}

Routine PostLevelObstaclesDestroy::HideAfterShatter(float delay) {
    if (delay > 0) co_await WaitSeconds(delay);
    // Renderers and colliders go off together, but a win bonus among the descendants stays visible
    // and can still be touched.
    SetPartsEnabled(true, true, false, false, true);
}

void PostLevelObstaclesDestroy::FlyAway() {
    Vec3 direction(world().random.Range(-0.5f, 0.5f), -1, world().random.Range(-0.5f, 0.5f));
    const float length = glm::length(direction);
    // The -1 in y keeps the flight downwards and the length at 1 or more. For x 0.3 and z -0.4 the
    // length is 1.118 and the direction about (0.27, -0.89, -0.36).
    direction = length < 0.00001f ? Vec3(0) : direction / length;
    const Vec3 spin(world().random.Range(0.0f, 360.0f), world().random.Range(0.0f, 360.0f),
                    world().random.Range(0.0f, 360.0f));
    Transform& t = transform();
    // The callbacks run later, when the obstacle may be gone; the reference then gives null and
    // they do nothing.
    Ref<PostLevelObstaclesDestroy> self(this);
    Sequence s = Sequence::Create(world());
    s.Append(Tween::Move(t, t.position() + direction * kFlyDistance, kFlyDuration).SetEase(Ease::OutQuad));
    // Joined rather than appended, so the spin runs alongside the move.
    s.Join(Tween::Rotate(t, spin, kFlyDuration, RotateMode::FastBeyond360).SetEase(Ease::OutQuad));
    // The same target that OnEnable passes to Tween::Kill, which is how a flight in progress is
    // found and stopped.
    s.SetTarget(Ref<Object>(&t));
    s.OnStart([self] {
        // Colliders go off as the flight starts, so the obstacle cannot be touched on its way; the
        // renderers follow when it ends.
        if (PostLevelObstaclesDestroy* o = self.Get()) o->SetPartsEnabled(false, true, false, false, false);
    });
    s.OnComplete([self] {
        if (PostLevelObstaclesDestroy* o = self.Get()) o->SetPartsEnabled(true, false, false, false, false);
    });
}

// ---------------------------------------------------------------- slow motion

void PostLevelObstaclesDestroy::StartSlowMotion(float timeScale) {
    PostLevelController* controller = Controller();
    Routine r = SlowMotion(&world(), controller, 0, timeScale, kSlowMotionReturn);
    // Run by the finale when there is one: making this obstacle whole again must not
    // cut a slow motion short and leave the game slowed.
    if (controller) controller->StartRoutine(std::move(r));
    else StartRoutine(std::move(r));
}

Routine PostLevelObstaclesDestroy::SlowMotion(World* w, Ref<PostLevelController> controller, float duration,
                                              float timeScale, float transition) {
    PostLevelController* c = controller.Get();
    // Zero or less asks for the default, for the scale here and for the duration below.
    if (timeScale <= 0) timeScale = c ? c->destructionTimeScale : 0.3f;
    if (duration <= 0) duration = c ? c->slowMotionDuration : 1;
    // If a second slow motion starts, it takes ticket 2; the first, holding 1, stops at its next
    // check and leaves the clock to the second.
    const uint64_t ticket = ++latestSlowMotion_;
    // Back to the finale's own scale rather than the one found now, which may be the
    // slow scale of another obstacle's moment.
    const double baseScale = c ? c->BaselineTimeScale() : w->time.timeScale;
    const double baseStep = c ? PostLevelController::kNormalFixedStep : w->time.fixedDeltaTime;
    // With a scale of 0.3 and a base step of 0.02 the step is 0.006, so physics keeps its pace in
    // real time.
    const double slowStep = baseStep * timeScale;
    w->time.timeScale = timeScale;
    w->time.fixedDeltaTime = slowStep;
    // An encounter counts as well: it has set its own scale, which the return below must not
    // overwrite.
    auto superseded = [&] {
        const PostLevelController* now = controller.Get();
        return ticket != latestSlowMotion_ || (now && now->isSlowingTime);
    };
    co_await WaitRealSeconds(duration);
    // The return is timed by unscaled time, so its length does not depend on the scale it is
    // changing. Halfway from 0.3 to 1 the scale is 0.65 and the step 0.013.
    for (double t = 0; t < transition; t += w->time.unscaledDeltaTime) {
        if (superseded()) co_return;
        const double k = t / transition;
        w->time.timeScale = timeScale + (baseScale - timeScale) * k;
        w->time.fixedDeltaTime = slowStep + (baseStep - slowStep) * k;
        co_await NextFrame();
    }
    // Checked again because a frame has passed since the last check in the loop.
    if (superseded()) co_return;
    // The loop ends without writing the final value, so the exact base scale and step are set
    // here.
    w->time.timeScale = baseScale;
    w->time.fixedDeltaTime = baseStep;
}

void PostLevelObstaclesDestroy::Inspect(PropertyVisitor& v) {
    v("isDestroying", isDestroying);
    v("currentSoundIndex", currentSoundIndex);
    v("effects", static_cast<int>(destructionParticleEffects.size()));
}

}  // namespace sky
