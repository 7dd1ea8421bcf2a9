/*
 * Each frame LateUpdate takes a snapshot of the SDK's display state, closes the advertisement if
 * it is due, and passes the snapshot to Refresh, which sets the labels and what is visible. The
 * button, Escape and the automatic close share Close(), so one canClose check and one counter
 * serve them. hudHeld_ remembers whether this component switched the HUD off, and Cover() relies
 * on it to undo only its own change.
 */
#include "monetization/AdScreen.h"

#include <cmath>

#include "platform/ads/AdsSdk.h"
#include "platform/ads/AdsSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace sky {
namespace {

void Show(GameObject* g, bool shown) {
    if (g && g->activeSelf() != shown) g->SetActive(shown);
}

// Whole seconds left, rounded up, as the countdown reads.
int SecondsShown(double secondsLeft) { return static_cast<int>(std::ceil(secondsLeft - 1e-6)); }

}  // namespace

AdsSdk* AdScreen::Sdk() const {
    AdsSystem* ads = world().GetSystem<AdsSystem>();
    return ads ? &ads->sdk() : nullptr;
}

void AdScreen::Start() {
    if (Button* b = closeButton.Get()) {
        // The listener holds a Ref, so a press after this component is gone finds null and does
        // nothing.
        closeToken_ = b->onClick.AddListener([self = Ref<AdScreen>(this)] {
            if (AdScreen* s = self.Get()) s->Close();
        });
    }
    Show(panel.Get(), false);
}

void AdScreen::OnDestroy() {
    if (Button* b = closeButton.Get()) b->onClick.RemoveListener(closeToken_);
    // Teardown in mid-advertisement would otherwise leave the HUD off.
    Cover(false);
}

bool AdScreen::Close() {
    AdsSdk* sdk = Sdk();
    if (!sdk || !sdk->displayState().canClose) return false;
    // Counted once closing is allowed, even if PressClose() then returns false.
    ++closePresses;
    return sdk->PressClose();
}

void AdScreen::SetText(Text* label, const std::string& value) {
    if (label && label->text != value) label->text = value;
}

// After Update and the routines, so a page opened this frame is drawn this frame.
void AdScreen::LateUpdate() {
    AdsSdk* sdk = Sdk();
    if (!sdk) return;
    AdsDisplayState state = sdk->displayState();
    if (state.showing) {
        const bool interstitialDone = state.format != AdFormat::Rewarded && state.canClose && state.secondsLeft <= 0;
        const Input* input = world().GetSystem<Input>();
        if (interstitialDone || (state.canClose && input && input->KeyDown("escape"))) {
            // Closing changes the SDK's state; without a fresh read Refresh would draw the old
            // page for one more frame.
            if (Close()) state = sdk->displayState();
        }
    }
    Refresh(state);
}

void AdScreen::Refresh(const AdsDisplayState& state) {
    isShowing = state.showing;
    Cover(state.showing);
    Show(panel.Get(), state.showing);
    if (!state.showing) return;
    const bool rewarded = state.format == AdFormat::Rewarded;
    SetText(formatText.Get(), rewarded ? "Rewarded advertisement" : "Advertisement");
    SetText(networkText.Get(), state.networkName.empty() ? std::string() : "Sponsored by " + state.networkName);
    std::string countdown;
    // SecondsShown turns 2.3 into 3, and its small offset keeps 3.0000005 at 3 instead of 4.
    if (state.secondsLeft > 0)
        countdown = std::string(rewarded ? "Reward in " : "Ends in ") + std::to_string(SecondsShown(state.secondsLeft));
    SetText(countdownText.Get(), countdown);
    Show(rewardGranted.Get(), rewarded && state.rewardGranted);
    const bool forfeits = rewarded && state.canClose && !state.rewardGranted;
    SetText(hintText.Get(), forfeits ? "Close now and there is no reward" : "");
    if (Button* b = closeButton.Get()) Show(&b->gameObject(), state.canClose);
}

void AdScreen::Cover(bool covered) {
    Canvas* hud = coveredCanvas.Get();
    if (covered && !hudHeld_) {
        // A HUD that is missing or already off is not claimed, so the end of the advertisement
        // does not switch on a canvas that something else had turned off.
        if (!hud || !hud->enabled()) return;
        hud->SetEnabled(false);
        hudHeld_ = true;
    } else if (!covered && hudHeld_) {
        hudHeld_ = false;
        if (hud) hud->SetEnabled(true);
    }
}

void AdScreen::Inspect(PropertyVisitor& v) {
    v("isShowing", isShowing);
    v("closePresses", closePresses);
    v("hudHeld", hudHeld_);
}

}  // namespace sky
