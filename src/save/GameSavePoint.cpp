/*
 * Turns contact with a trigger into a save, held back by two time checks: a grace window in static
 * fields that save points share, and a cooldown kept per point. Start and ResetAfterLoad open the
 * window; OnTriggerEnter tests it first, then the cooldown and the player tag, and SaveGame hands
 * the write to GameSaveManager. Both checks compare stored game times with the world clock, so no
 * per-frame work is needed.
 */
#include "save/GameSavePoint.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/text/Format.h"
#include "save/GameSaveManager.h"

namespace sky {
namespace {
std::string PositionText(const Vec3& p) {
    return "(" + text::FixedFloat(p.x, 2) + ", " + text::FixedFloat(p.y, 2) + ", " + text::FixedFloat(p.z, 2) + ")";
}
}  // namespace

double GameSavePoint::Now() const { return world().time.time; }

// The initial -1 lets a fresh point save even at time 0. After a save at 10 with cooldownTime 5,
// contact at 12 is refused and contact at 15 passes; the epsilon absorbs rounding at that edge.
bool GameSavePoint::canSave() const { return Now() + kTimeEpsilon >= cooldownEndsAt_; }

// The start time is shared but the length is this point's own: 3 seconds after a load, a point
// with length 2 is out of the grace while one with length 4 is still in it.
bool GameSavePoint::isInLoadGrace() const {
    return gameJustLoaded && Now() - gameLoadedTime < initialCooldownAfterLoad;
}

void GameSavePoint::Awake() { savePointId = gameObject().name + "_" + PositionText(transform().position()); }

void GameSavePoint::Start() {
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    if (!audioSource && saveSound) {
        AudioSource* source = gameObject().AddComponent<AudioSource>();
        source->playOnAwake = false;
        audioSource = source;
    }
    Collider* collider = GetComponent<Collider>();
    if (!collider)
        Log::Error("GameSavePoint '" + savePointId + "': Отсутствует компонент Collider!");
    else if (!collider->isTrigger)
        Log::Warning("GameSavePoint '" + savePointId + "': Collider не установлен как триггер!");

    // Every scene start opens the grace: the flag is set after a load, and a scene
    // built since the last grace (or a clock that starts over) counts as one too.
    const double now = Now();
    const long long load = world().sceneLoadCount();
    // A point that starts late in the same scene, after a contact has cleared the flag, meets none
    // of these conditions and so leaves the window closed.
    if (gameJustLoaded || load != graceSceneLoad_ || world().serial() != graceWorld_ || gameLoadedTime > now) {
        gameJustLoaded = true;
        gameLoadedTime = now;
        graceSceneLoad_ = load;
        graceWorld_ = world().serial();
    }
}

void GameSavePoint::OnTriggerEnter(Collider& other) {
    if (isInLoadGrace()) return;
    // Cleared ahead of the tag check, so contact by any collider after the window ends the shared
    // grace.
    gameJustLoaded = false;
    if (!canSave() || !other.gameObject().CompareTag("Player")) return;
    SaveGame();
    cooldownEndsAt_ = Now() + cooldownTime;
}

void GameSavePoint::SaveGame() {
    GameSaveManager* manager = GameSaveManager::Instance();
    if (!manager) {
        Log::Error("GameSavePoint '" + savePointId + "': GameSaveManager.Instance не найден");
        return;
    }
    if (useSimpleCheckpoint)
        manager->SaveCheckpoint(transform().position(), gameObject().name, -1);
    else
        manager->SaveGame();
    if (ParticleSystem* effect = saveEffect.Get()) effect->Play();
    if (AudioSource* source = audioSource.Get(); source && saveSound) source->PlayOneShot(saveSound);
}

void GameSavePoint::ResetCooldown() {
    StopAllRoutines();
    cooldownEndsAt_ = -1;
}

void GameSavePoint::ResetAfterLoad(World& world) {
    gameJustLoaded = true;
    gameLoadedTime = world.time.time;
    graceSceneLoad_ = world.sceneLoadCount();
    graceWorld_ = world.serial();
}

void GameSavePoint::ResetAfterLoad() {
    if (World* world = World::Current()) ResetAfterLoad(*world);
}

void GameSavePoint::ResetSharedState() {
    gameJustLoaded = true;
    gameLoadedTime = 0;
    graceSceneLoad_ = -1;
    graceWorld_ = 0;
}

void GameSavePoint::Inspect(PropertyVisitor& v) {
    v("savePointId", savePointId);
    v("useSimpleCheckpoint", useSimpleCheckpoint);
    v("cooldownTime", cooldownTime);
    v("initialCooldownAfterLoad", initialCooldownAfterLoad);
    v("canSave", canSave());
    v("gameJustLoaded", gameJustLoaded);
    v("gameLoadedTime", gameLoadedTime);
}

}  // namespace sky
