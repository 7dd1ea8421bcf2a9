#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sky {

class Button;

// A dialog that wants the screen to itself. Any number may be open (their objects
// active) at once, but the UISystem shows only one of them, by this rule:
//
// - The shown panel is the open one with the highest priority; among equal
//   priorities, the one that opened first. So a panel that opens above the shown
//   one's priority replaces it for a while, and one that opens at or below it
//   waits in the queue.
// - Open panels that are not shown are suppressed: neither drawn nor hit-tested,
//   and presses held on them are cancelled. Their objects stay active, so the game
//   code that opened them goes on waiting for its answer; when the shown panel
//   closes (its object goes inactive or the component is switched off), the next
//   one by the rule comes back as it was.
// - A panel nested in a canvas draws in the modal layer, at kSortOrder, above every
//   canvas with a lower sort order (the HUD at 0) whatever canvas it was built under,
//   or at that canvas's own sort order when it is higher (the advertisement screen).
//   A panel on a root canvas draws at that canvas's own sort order. Whatever must show
//   above the dialogs (the win fly-in, the advertisement screen) uses a canvas with a
//   higher sort order than kSortOrder.
// - Escape clicks the shown panel's closeButton when it has an interactable one (a
//   closable panel), and game code then reads Escape as not pressed. Panels that
//   are not shown never answer Escape, so it never closes anything behind a
//   dialog; a shown panel without a close button leaves the key to its own code.
class ModalPanel final : public Component {
public:
    static constexpr int kSortOrder = 100;

    int priority = 0;
    Ref<Button> closeButton;  // what Escape presses; empty: not closable by Escape

    // ---- run-time state
    // Open: active and enabled, so registered with the UISystem.
    bool isOpen() const { return openSequence_ != 0; }
    // Open and chosen by the rule above.
    bool isShown() const;
    bool isSuppressed() const { return isOpen() && !isShown(); }
    bool isClosable() const;
    uint64_t openSequence() const { return openSequence_; }

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(PropertyVisitor& v) override;

private:
    friend class UISystem;
    uint64_t openSequence_ = 0;  // 0 while closed; later openings count higher
};

}  // namespace sky
