/*
 * Turns a trigger or collision contact into a load: Accepts filters the contact, HitAndLoad plays
 * the hit sound, and LoadGame enters the death flow or asks the save manager for a full load. The
 * cooldown lives in static fields, so a load at one point blocks the others as well. LoadGame
 * stamps it before calling out, and Accepts tests the next contact against it.
 */
#include "save/GameLoadPoint.h"

#include "audio/AudioManager.h"
#include "bots/BotBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "save/GameDeathController.h"
#include "save/GameSaveManager.h"
#include "save/GameSavePoint.h"

namespace sky {

bool GameLoadPoint::IsOnCooldown(const World& world) {
    if (cooldownWorld != world.serial()) return false;
    const double left = cooldownEndsAt - world.time.time;
    // With a cooldown of 3, an end of 103 at time 101 leaves 2 and blocks. If the clock starts
    // over and reads 5, 98 is left, more than one cooldown, and the contact passes.
    return left > kTimeEpsilon && left <= cooldownTime + kTimeEpsilon;
}

void GameLoadPoint::Start() {
    if (GameDeathController::Instance()) Info("[GameLoadPoint] GameDeathController присутствует в сцене");
}

bool GameLoadPoint::Accepts(GameObject& other, bool logCooldown) {
    if (loadOncePerScene && hasLoaded) return false;
    if (IsOnCooldown(world())) {
        if (logCooldown) Info("[GameLoadPoint] На кулдауне, пропускаем загрузку");
        return false;
    }
    if (usePlayerTag && !other.CompareTag(playerTag)) return false;
    if (BotBehavior::IsLoadingCheckpoint()) {
        Info("[GameLoadPoint] Загрузка уже запущена через BotBehavior, пропускаем");
        return false;
    }
    return true;
}

void GameLoadPoint::OnTriggerEnter(Collider& other) {
    if (Accepts(other.gameObject(), true)) HitAndLoad();
}

void GameLoadPoint::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject();
    if (other && Accepts(*other, false)) HitAndLoad();
}

void GameLoadPoint::HitAndLoad() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayCommonSound("BulletHit");
    Info("[GameLoadPoint] Воспроизводим звук попадания");
    LoadGame();
}

void GameLoadPoint::Info(const std::string& line) const {
    if (showDebugMessage) Log::Info(line);
}

void GameLoadPoint::LoadGame() {
    Info(std::string("[GameLoadPoint] Начало загрузки. useSimpleCheckpoint=") +
              (useSimpleCheckpoint ? "True" : "False"));
    // The marks are set before anything is looked up, so an attempt that ends early still uses up
    // the cooldown and, with loadOncePerScene, the single load.
    hasLoaded = true;
    cooldownEndsAt = world().time.time + cooldownTime;
    cooldownWorld = world().serial();
    GameDeathController* death = GameDeathController::Instance();
    if (!death) {
        Log::Error("GameDeathController не найден! Невозможно загрузить игру.");
        return;
    }
    GameSavePoint::ResetAfterLoad(world());
    if (useSimpleCheckpoint) {
        Info("[GameLoadPoint] Загрузка через HandlePlayerDeath с оверлеем");
        // Skips the pre-delay but keeps the overlay, so the player still gets the choice between
        // skipping ahead and respawning.
        death->HandlePlayerDeath(true, false);
        return;
    }
    Info("[GameLoadPoint] Загрузка через GameSaveManager.LoadGame");
    GameSaveManager* manager = GameSaveManager::Instance();
    if (!manager) {
        Log::Error("[GameLoadPoint] GameSaveManager не найден! Невозможно загрузить игру.");
        return;
    }
    manager->LoadGame();
}

void GameLoadPoint::Inspect(PropertyVisitor& v) {
    v("useSimpleCheckpoint", useSimpleCheckpoint);
    v("usePlayerTag", usePlayerTag);
    v("loadOncePerScene", loadOncePerScene);
    v("hasLoaded", hasLoaded);
    v("playerTag", playerTag);
    v("isOnCooldown", IsOnCooldown(world()));
}

}  // namespace sky
