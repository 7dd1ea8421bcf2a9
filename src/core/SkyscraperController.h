#pragma once
// Placeholder until the locations land: the name a win zone reports for the skyscraper
// it stands on.
#include <string>

#include "platform/core/Component.h"

namespace sky {
class SkyscraperController : public Component {
public:
    std::string skyscraperName;
    const std::string& SkyscraperName() const { return skyscraperName; }
};
}  // namespace sky
