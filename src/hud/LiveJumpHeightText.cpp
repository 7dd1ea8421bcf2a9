#include "hud/LiveJumpHeightText.h"

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"

namespace sky {

void LiveJumpHeightText::OnEnable() { Refresh(true); }

void LiveJumpHeightText::Update() { Refresh(false); }

void LiveJumpHeightText::Refresh(bool force) {
    GameManager* gm = GameManager::Instance();
    Text* label = GetComponent<Text>();
    if (!gm || !label) return;
    // Rewritten only on a change: the label is re-parsed on every write.
    if (!force && gm->MaxJumpHeight == shown_) return;
    shown_ = gm->MaxJumpHeight;
    label->text = prefix + text::FixedFloat(shown_ / 100.0f, 1) + suffix;
}

}  // namespace sky
