/*
 * Reports the group's alpha, interactable and blocksRaycasts values to a property visitor.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Inspect.h"

namespace sky {

void CanvasGroup::Inspect(PropertyVisitor& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
}

}  // namespace sky
