/*
 * Gives the player one extra jump on touch. The first contact by an object tagged Player counts
 * the pickup in the world's tally, pays it through the GameManager with sound, animation and an
 * analytics event, and then destroys the bonus.
 */
#include "bonuses/JumpBonusController.h"

#include "audio/AudioManager.h"
#include "bonuses/BonusAnimationUI.h"
#include "bonuses/BonusFlyIn.h"
#include "bonuses/BonusTally.h"
#include "core/GameManager.h"
#include "monetization/AnalyticsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace sky {

void JumpBonusController::Start() { gameManager = GameManager::Instance(); }

void JumpBonusController::OnTriggerEnter(Collider& other) {
    if (isCollected || !other.gameObject().CompareTag("Player")) return;
    // Set at once, so another contact before the object is gone pays nothing.
    isCollected = true;
    ++BonusTally::Of(world()).jumps;
    GameManager* gm = gameManager.Get();
    // Start may have run before a GameManager existed, so it is looked up again here.
    if (!gm) gm = GameManager::Instance();
    if (gm) {
        gm->ApplyJumpBonus(1);
        if (auto* audio = AudioManager::Instance()) audio->PlayCommonSound("JumpBonus");
        if (BonusAnimationUI* animation = CreatePickupAnimation(world(), bonusAnimationUIPrefab, "JumpBonusController"))
            animation->PlayAnimation();
        if (auto* analytics = AnalyticsManager::Instance()) analytics->LogJumpsBonus(1);
    } else {
        Log::Error("JumpBonusController: GameManager не найден");
    }
    // Reached without a GameManager too: the bonus is then used up and tallied, but no jump is
    // granted.
    world().Destroy(&gameObject());
}

void JumpBonusController::Inspect(PropertyVisitor& v) { v("isCollected", isCollected); }

}  // namespace sky
