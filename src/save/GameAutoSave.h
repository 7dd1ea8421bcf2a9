#pragma once
#include "platform/core/Component.h"
#include "platform/core/SingleInstance.h"

namespace sky {

// A full save every autoSaveInterval seconds of game time, once something switches it
// on. Game time: a time scale of 0 holds it.
class GameAutoSave : public Component, public SingleInstance<GameAutoSave> {
public:
    float autoSaveInterval = 30;
    double timer = 0;
    bool isEnabled = false;

    void EnableAutoSave();
    void DisableAutoSave();

    void Awake() override;
    void Update() override;
    void Inspect(PropertyVisitor& v) override;
};

}  // namespace sky
