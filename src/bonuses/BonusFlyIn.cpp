/*
 * Creates a pickup's reward icon under the HUD canvas and hands it back unplayed, or reports in
 * the log what was missing.
 */
#include "bonuses/BonusFlyIn.h"

#include <string>

#include "bonuses/BonusAnimationUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"

namespace sky {

BonusAnimationUI* CreatePickupAnimation(World& world, const Template& animationTemplate, std::string_view logPrefix) {
    const std::string prefix(logPrefix);
    if (!animationTemplate) {
        Log::Warning(prefix + ": bonusAnimationUIPrefab не назначен");
        return nullptr;
    }
    GameObject* hud = world.FindWithTag("GameCanvas");
    // A canvas that is hidden counts as missing.
    if (!hud || !hud->activeInHierarchy() || !hud->GetComponent<Canvas>()) {
        Log::Warning(prefix + ": Canvas с тегом GameCanvas не найден");
        return nullptr;
    }
    GameObject* instance = world.Instantiate(animationTemplate, hud);
    BonusAnimationUI* animation = instance ? instance->GetComponent<BonusAnimationUI>() : nullptr;
    if (!animation) {
        Log::Error(prefix + ": на анимации бонуса нет BonusAnimationUI");
        // An instance without the component is removed, or it would stay on the HUD with nothing
        // to play it.
        if (instance) world.Destroy(instance);
    }
    return animation;
}

}  // namespace sky
