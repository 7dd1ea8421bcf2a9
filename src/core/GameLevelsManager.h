#pragma once
// Seam for the location selection: not built yet, so Instance() stays empty.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/SingleInstance.h"

namespace sky {
class GameLevelsManager : public Component, public SingleInstance<GameLevelsManager> {
public:
    Ref<GameObject> startScreenCanvas;
    void Awake() override { RegisterInstance(); }
    void ShowStartScreen() {
        if (startScreenCanvas) startScreenCanvas->SetActive(true);
    }
};
}  // namespace sky
