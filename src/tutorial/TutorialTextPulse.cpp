/*
 * Starts the shared text pulse on the label with this component's settings and stops it on
 * destruction, handing over originalColor; a missing label is logged at the start.
 */
#include "tutorial/TutorialTextPulse.h"

#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace sky {

void TutorialTextPulse::Start() {
    Text* label = instructionText.Get();
    if (!label) {
        Log::Error("AnimateTextPulse: instructionText не назначен.");
        return;
    }
    tutorialpulse::Start(*label, originalColor, targetColor, colorAnimationSpeed, scaleAnimationSpeed, scaleMultiplier);
}

void TutorialTextPulse::OnDestroy() {
    if (Text* label = instructionText.Get()) tutorialpulse::Stop(*label, originalColor);
}

}  // namespace sky
