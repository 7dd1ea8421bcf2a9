/*
 * Hooks one shared click listener to each button found at start and keeps its token beside a Ref
 * to the button, so teardown can unhook the buttons that still exist.
 */
#include "audio/UIAudioHandler.h"

#include "audio/AudioManager.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

namespace sky {
namespace {
void PlayClick() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUISound("ButtonClick");
}
}  // namespace

void UIAudioHandler::Start() {
    for (Button* b : world().FindObjectsOfType<Button>(true))
        bindings_.emplace_back(Ref<Button>(b), b->onClick.AddListener(PlayClick));
}

void UIAudioHandler::OnDestroy() {
    for (auto& [button, token] : bindings_)
        if (Button* b = button.Get()) b->onClick.RemoveListener(token);
    bindings_.clear();
}

}  // namespace sky
