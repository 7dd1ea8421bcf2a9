/*
 * Ties a dialog's enabled state to the UISystem: enabling the panel registers it there and
 * disabling withdraws it, while the UISystem decides which open panel is shown.
 */
#include "platform/ui/ModalPanel.h"

#include "platform/core/Inspect.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"

namespace sky {

bool ModalPanel::isShown() const {
    const UISystem* ui = world().GetSystem<UISystem>();
    // Asked anew on each call, since another panel opening or closing can change the answer.
    return ui && isOpen() && ui->shownModal() == this;
}

bool ModalPanel::isClosable() const {
    const Button* b = closeButton.Get();
    return b && b->IsInteractable();
}

void ModalPanel::OnEnable() {
    if (UISystem* ui = world().GetSystem<UISystem>()) ui->OpenModal(this);
}

void ModalPanel::OnDisable() {
    if (UISystem* ui = world().GetSystem<UISystem>()) ui->CloseModal(this);
}

void ModalPanel::Inspect(PropertyVisitor& v) {
    v("priority", priority);
    v("shown", isShown());
    v("closable", isClosable());
}

}  // namespace sky
