#pragma once
#include "platform/core/Component.h"

namespace sky {

class Text;

// Shows the build's version ("v.0.1.0").
class BundleVersionDisplay : public Component {
public:
    Ref<Text> versionText;

    void Start() override;
};

}  // namespace sky
