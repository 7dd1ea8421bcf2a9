#pragma once
#include <limits>

#include "platform/core/Component.h"

namespace sky {

class Image;
class PortalController;
class RectTransform;
class Slider;
class Text;

// How far the player's wins are from a portal's price: a filled bar, a slider with a
// trophy riding on it and a "wins/price" label. It also keeps the portal's status line
// ("N wins need") in step with the wins while the portal is closed.
class PortalProgressBarController : public Component {
public:
    Ref<Slider> progressSlider;
    Ref<Text> percentageText;
    Ref<Image> progressBar;  // filled image
    Ref<Text> progressText;  // required, not written
    Ref<PortalController> portalController;
    Ref<Image> trophyIcon;
    Ref<RectTransform> fillAreaRectTransform;
    Ref<RectTransform> trophyRectTransform;

    void Refresh();
    bool isReady() const { return ready_; }

    void Awake() override;
    void Update() override;

private:
    bool ready_ = false;
    int statusWins_ = std::numeric_limits<int>::min();  // wins the status line was last written for
};

}  // namespace sky
