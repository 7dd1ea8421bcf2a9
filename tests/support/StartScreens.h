#pragma once
// A city start answered as a player would: model 1 on a first start's character
// selection, then the current location on the location screen. For fixtures that build
// the default city and want to play at once; the city scenarios click instead.
#include "core/GameLevelsManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"

namespace sky::test {

inline void PassStartScreens(TestWorld& w) {
    auto press = [&w](const std::string& path) {
        GameObject* g = w->Find(path);
        if (auto* button = g && g->activeInHierarchy() ? g->GetComponent<Button>() : nullptr) button->Click();
        w.Step(2);
    };
    press("CharacterSelect/Screen/Panel/ApplyModel1Button");
    const int current = GameLevelsManager::Instance() ? GameLevelsManager::Instance()->currentActiveMapIndex : 0;
    press("LocationSelect/Screen/Panel/Map" + std::to_string(current + 1) + "Button");
}

}  // namespace sky::test
