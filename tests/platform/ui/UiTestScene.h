#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "support/TestWorld.h"

namespace sky::test {

// A world with one canvas whose reference resolution equals the screen
// (1080 x 1920, scale 1), and helpers that build elements and drive the mouse.
struct UiTestScene {
    TestWorld w;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;

    explicit UiTestScene(Vec2 screen = {1080, 1920}, Vec2 reference = {1080, 1920}) {
        w.ui().SetScreenSize(screen);
        canvasObject = w->CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvas->referenceResolution = reference;
    }

    UISystem& ui() { return w.ui(); }
    Input& input() { return w.input(); }

    // An element pinned at one anchor point (default: the parent's centre).
    GameObject* Element(const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                        Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
        GameObject* g = w->CreateObject(name, parent ? parent : canvasObject);
        auto* rt = g->AddComponent<RectTransform>();
        rt->SetAnchor(anchor);
        rt->pivot = pivot;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return g;
    }
    Image* ImageAt(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
        return Element(name, parent, position, size)->AddComponent<Image>();
    }
    Button* ButtonAt(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
        GameObject* g = Element(name, parent, position, size);
        g->AddComponent<Image>();
        return g->AddComponent<Button>();
    }

    // Mouse helpers: each steps one frame.
    void MouseDown(Vec2 p) {
        input().SetMousePosition(p);
        input().HoldMouseButton(0);
        w.Step();
    }
    void MouseMove(Vec2 p) {
        input().SetMousePosition(p);
        w.Step();
    }
    void MouseUp(Vec2 p) {
        input().SetMousePosition(p);
        input().ReleaseMouseButton(0);
        w.Step();
    }
    void Click(Vec2 p) {
        MouseDown(p);
        MouseUp(p);
    }
    // Screen centre of an element.
    static Vec2 Centre(GameObject* g) { return g->GetComponent<RectTransform>()->screenRect().center(); }
};

}  // namespace sky::test
