#pragma once
#include <string>

#include "platform/core/Component.h"

namespace sky {

class Text;

// A sign at a skyscraper that says whether its win still waits on the roof: once the
// roof's one-time win was taken (its object is gone) it says the skyscraper was
// conquered and removes its animated decoration.
class SignController : public Component {
public:
    Ref<Text> signText;
    Ref<GameObject> winCupIcon;     // the roof's win object
    Ref<GameObject> animatedObject; // removed once the skyscraper is conquered
    std::string winAwaitMessage = "1 win awaits you on top of the skyscraper";
    std::string skyscraperConqueredMessage = "The skyscraper has been conquered";
    bool isAnimatedObjectDeleted = false;

    void Start() override;
    void Update() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void Refresh();
    bool configured_ = false;
};

}  // namespace sky
