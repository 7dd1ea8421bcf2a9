/*
 * Writes the three lines of a price label as rich text, each with its own size tag and whole
 * numbers; an unset label is skipped and the others are still written.
 */
#include "hud/HighlightTextController.h"

#include "platform/text/Format.h"
#include "platform/ui/Text.h"

namespace sky {

void HighlightTextController::SetText(const std::string& elementName, double elementEarningsRate,
                                      double elementPrice) {
    if (Text* t = staminaTextDisplay.Get()) t->text = "<size=0.25>" + elementName + "</size>";
    if (Text* t = staminaEarningTextDisplay.Get())
        t->text = "<size=0.1>(+" + text::Fixed(elementEarningsRate, 0) + " в сек)</size>";
    if (Text* t = priceTextDisplay.Get()) t->text = "<size=0.2>$" + text::Fixed(elementPrice, 0) + "</size>";
}

}  // namespace sky
