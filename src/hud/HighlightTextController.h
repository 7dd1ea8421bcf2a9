#pragma once
#include <string>

#include "platform/core/Component.h"

namespace sky {

class Text;

// Fills a three-line price label: the name, what it earns a second and its price.
class HighlightTextController : public Component {
public:
    Ref<Text> staminaTextDisplay;
    Ref<Text> staminaEarningTextDisplay;
    Ref<Text> priceTextDisplay;

    void SetText(const std::string& elementName, double elementEarningsRate, double elementPrice);
};

}  // namespace sky
