/*
 * Supplies the game state's remaining jumps and the label that shows them, while the inherited
 * Start and Update decide when the pop-up appears, is rewritten and hides.
 */
#include "hud/LeftJumpCountController.h"

#include "core/GameManager.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"

namespace sky {

double LeftJumpCountController::Value() const {
    // Looked up on each call, so no reference to the game state is kept between frames.
    GameManager* gm = GameManager::Instance();
    return gm ? gm->JumpsLeft : 0;
}

void LeftJumpCountController::UpdateJumpsLeft(int jumpsLeft) {
    if (Text* label = jumpsLeftText.Get()) label->text = text::Integer(jumpsLeft);
}

void LeftJumpCountController::OnShown() { Log::Info("LeftJumpCount Canvas Enabled"); }
void LeftJumpCountController::OnHidden() { Log::Info("LeftJumpCount Canvas Disabled"); }

void LeftJumpCountController::Inspect(PropertyVisitor& v) {
    v("previousJumpsLeft", previousJumpsLeft);
    v("shown", leftJumpCountCanvas && leftJumpCountCanvas->activeSelf());
}

}  // namespace sky
