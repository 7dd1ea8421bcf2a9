#include "platform/ui/UiDump.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace sky {

bool IsOnScreen(const GameObject& g) {
    if (!g.activeInHierarchy() || g.isDestroyed()) return false;
    bool underCanvas = false;
    for (const GameObject* o = &g; o; o = o->parent()) {
        for (const Canvas* c : o->GetComponents<Canvas>()) {
            if (!c->enabled()) return false;
            underCanvas = true;
        }
    }
    return underCanvas;
}

nlohmann::ordered_json UiTextsDumpSection(World& world) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (Text* t : world.FindObjectsOfType<Text>()) {
        if (!t->enabled() || !IsOnScreen(t->gameObject())) continue;
        std::string key = t->gameObject().Path();
        for (int n = 2; out.contains(key); ++n) key = t->gameObject().Path() + "#" + std::to_string(n);
        out[key] = t->displayText();
    }
    return out;
}

nlohmann::ordered_json UiButtonsDumpSection(World& world) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (Button* b : world.FindObjectsOfType<Button>()) {
        if (b->IsInteractable() && IsOnScreen(b->gameObject())) out.push_back(b->gameObject().Path());
    }
    return out;
}

}  // namespace sky
