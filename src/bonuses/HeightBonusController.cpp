/*
 * Handles a height bonus from its looks to its pickup. Start finds or creates the GameManager and
 * sets size and colour from the value. The first touch by a player or bot marks the bonus
 * collected, counts it in the world's tally, pays it out, tells the spawn manager if there is one,
 * and destroys the object.
 */
#include "bonuses/HeightBonusController.h"

#include "audio/AudioManager.h"
#include "bonuses/BonusAnimationUI.h"
#include "bonuses/BonusFlyIn.h"
#include "bonuses/BonusTally.h"
#include "bonuses/HeightBonusSpawnManager.h"
#include "bots/BotController.h"
#include "core/GameManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace sky {

// The comparisons are exact, which works for whole values such as the spawner's 1, 2, 3 and 5. A
// value of 1.5 falls through to white at scale 4.2, the same size as a 10.
HeightBonusController::Appearance HeightBonusController::AppearanceFor(float h) {
    if (h == 1) return {2.0f, Color(0.3f, 0.7f, 1, 1)};
    if (h == 2) return {2.5f, Color(1, 0.92f, 0.016f, 1)};
    if (h == 3) return {3.0f, Color(0.8f, 0.27f, 0.9f, 1)};
    if (h == 5) return {3.5f, Color(1, 0.5f, 0, 1)};
    if (h == 10) return {4.2f, Color(1, 0, 0, 1)};
    return {4.2f, Color(1, 1, 1, 1)};
}

void HeightBonusController::Start() {
    GameManager* gm = GameManager::Instance();
    if (!gm) gm = world().FindObjectOfType<GameManager>(true);
    if (!gm) {
        Log::Warning("HeightBonusController: GameManager не найден, создаём новый");
        world().CreateObject("GameManager")->AddComponent<GameManager>();
        gm = GameManager::Instance();
    }
    gameManager = gm;
    ApplyAppearance();
}

// The scale is set before the renderer is looked up, so a bonus without one still gets its size.
// bonusColor is kept because the pickup animation pulses in it.
void HeightBonusController::ApplyAppearance() {
    const Appearance look = AppearanceFor(heightIncreaseM);
    transform().SetLocalScale(Vec3(look.scale));
    auto* renderer = GetComponentInChildren<MeshRenderer>(true);
    if (!renderer) {
        Log::Warning("HeightBonusController: Renderer не найден на " + gameObject().name + ", цвет белый");
        bonusColor = Color(1, 1, 1, 1);
        return;
    }
    bonusColor = look.color;
    renderer->instanceColor = look.color;
}

void HeightBonusController::OnTriggerEnter(Collider& other) {
    if (isCollected) return;
    GameObject& who = other.gameObject();
    const bool player = who.CompareTag("Player");
    if (!player && !who.CompareTag("Bot")) return;
    // Set before anything is paid out, so a further contact before the object is gone pays
    // nothing. It comes after the tag test, so other objects do not use the bonus up.
    isCollected = true;
    BonusTally& tally = BonusTally::Of(world());
    if (player) {
        ++tally.heightByPlayer;
        CollectByPlayer();
    } else {
        ++tally.heightByBots;
        CollectByBot(who);
    }
    if (HeightBonusSpawnManager* manager = spawnManager.Get()) manager->OnBonusCollected(*this);
    else Log::Warning("HeightBonusController: у бонуса " + gameObject().name + " нет менеджера спауна");
    world().Destroy(&gameObject());
}

// A bonus of 3 m gives the player 300 units. The event is logged even if no GameManager took the
// units, while the sound depends on the pickup animation having been created.
void HeightBonusController::CollectByPlayer() {
    const float units = heightIncreaseM * 100.0f;
    if (GameManager* gm = gameManager.Get()) gm->ApplyHeightBonus(units);
    else Log::Error("HeightBonusController: GameManager не найден");
    if (auto* analytics = AnalyticsManager::Instance()) analytics->LogHeightBonus(units);
    BonusAnimationUI* animation = CreatePickupAnimation(world(), bonusAnimationUIPrefab, "HeightBonusController");
    if (!animation) return;
    animation->pulseColor = bonusColor;
    if (auto* audio = AudioManager::Instance()) audio->PlayCommonSound("HeightBonus");
    animation->PlayAnimation();
}

// The controller is sought upwards too, since the tagged collider may sit on a child of the bot.
// If none is found the bot gains nothing, yet the bonus is still counted and used up by
// OnTriggerEnter.
void HeightBonusController::CollectByBot(GameObject& bot) {
    BotController* controller = bot.GetComponentInParent<BotController>();
    if (!controller) {
        Log::Error("HeightBonusController: BotController не найден на " + bot.name);
        return;
    }
    controller->IncreaseMaxJumpHeight(heightIncreaseM);  // metres, as the bot counts them
}

void HeightBonusController::Inspect(PropertyVisitor& v) {
    v("heightIncreaseM", heightIncreaseM);
    v("isCollected", isCollected);
    v("hasSpawnManager", static_cast<bool>(spawnManager));
}

}  // namespace sky
