#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sky {

class AdsSdk;
class Button;
class Canvas;
class GameObject;
class Text;
struct AdsDisplayState;

// The full-screen advertisement as the player sees it, drawn by the engine UI on a
// canvas above every other one: its format, its countdown, the close button once
// the SDK lets it be closed (a rewarded one closed early gives no reward), and the
// "Reward granted" moment. An interstitial closes itself when its countdown ends.
// Escape presses the close button while it is there. While the page is up the HUD
// below is switched off, so it comes back only when the advertisement has closed.
// Everything comes from the SDK's displayState(); a network SDK that draws itself
// reports nothing there, and the page then never shows.
class AdScreen : public Component {
public:
    // Above every canvas of the game.
    static constexpr int kSortOrder = 1000;

    Ref<GameObject> panel;        // the full-screen page, shown while an advertisement is on screen
    Ref<Text> formatText;         // "Rewarded advertisement" / "Advertisement"
    Ref<Text> networkText;        // who serves it
    Ref<Text> countdownText;      // "Reward in 3" / "Ends in 3"
    Ref<GameObject> rewardGranted;  // the "Reward granted" moment
    Ref<Text> hintText;           // the warning that closing now forfeits the reward
    Ref<Button> closeButton;      // shown while the SDK allows closing
    Ref<Canvas> coveredCanvas;    // the HUD, kept off while the page covers it

    // ---- runtime
    bool isShowing = false;
    int closePresses = 0;

    // The close button's action: asks the SDK to close; false when it may not yet.
    bool Close();

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    AdsSdk* Sdk() const;
    void Refresh(const AdsDisplayState& state);
    void Cover(bool covered);
    static void SetText(Text* label, const std::string& value);

    EventToken closeToken_;
    bool hudHeld_ = false;
};

}  // namespace sky
