#include "hud/SignController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace sky {

void SignController::Start() {
    if (!signText) Log::Error("SignController: signText не назначен на " + gameObject().name);
    if (!winCupIcon) Log::Error("SignController: winCupIcon не назначен на " + gameObject().name);
    configured_ = signText && winCupIcon;
    if (configured_) Refresh();
}

// A sign that never had its icon has nothing to tell: it must not claim the roof was conquered.
void SignController::Update() {
    if (configured_) Refresh();
}

void SignController::Refresh() {
    // A destroyed object reads as empty, and so does one that was never set.
    const bool waiting = winCupIcon && !winCupIcon->isDestroyed();
    const std::string& message = waiting ? winAwaitMessage : skyscraperConqueredMessage;
    if (Text* label = signText.Get(); label && label->text != message) label->text = message;
    if (waiting || isAnimatedObjectDeleted) return;
    if (GameObject* animated = animatedObject.Get()) world().Destroy(animated);
    isAnimatedObjectDeleted = true;
}

void SignController::Inspect(PropertyVisitor& v) {
    v("conquered", !winCupIcon || winCupIcon->isDestroyed());
    v("text", signText ? signText->text : std::string());
}

}  // namespace sky
