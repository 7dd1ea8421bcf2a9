#include "platform/ui/UiDump.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace sky {

namespace {
// The outermost canvas above g when every canvas on the way is enabled, else null.
const Canvas* ShowingRootCanvas(const GameObject& g) {
    if (!g.activeInHierarchy() || g.isDestroyed()) return nullptr;
    const Canvas* root = nullptr;
    for (const GameObject* o = &g; o; o = o->parent()) {
        for (const Canvas* c : o->GetComponents<Canvas>()) {
            if (!c->enabled()) return nullptr;
            root = c;
        }
    }
    return root;
}
}  // namespace

bool IsOnScreen(const GameObject& g) { return ShowingRootCanvas(g) != nullptr; }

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
        // A sign in the world takes no pointer, so its buttons are nothing to click.
        const Canvas* root = ShowingRootCanvas(b->gameObject());
        if (root && !root->isWorldSpace() && b->IsInteractable()) out.push_back(b->gameObject().Path());
    }
    return out;
}

}  // namespace sky
