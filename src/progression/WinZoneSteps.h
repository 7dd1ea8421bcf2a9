#pragma once
// Steps both kinds of win zone share: naming the skyscraper below, reporting the
// collected wins and playing the flying win animation.
#include <string>
#include <string_view>

#include "platform/core/World.h"

namespace sky {

class Component;
class GameObject;

namespace winzone {

// The skyscraper a zone stands on: a ray straight down from the zone; the first
// collider hit that is not a character ("Player" or "Bot", who may stand inside the
// zone) names it when it or a parent carries a SkyscraperController. "unknown" otherwise.
std::string SkyscraperNameBelow(const Component& zone);

// The log line and the wins-collected report, sent for every collider entering a zone.
void ReportWinsCollected(const Component& zone, std::string_view logPrefix, int winValue);

// "WinBonus" and a new animation under the canvas. A missing template or canvas is
// logged and skips both.
void PlayWinAnimation(World& world, std::string_view logPrefix, const Template& animationTemplate,
                      GameObject* canvas);

}  // namespace winzone
}  // namespace sky
