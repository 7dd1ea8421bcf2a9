#pragma once
#include <string>
#include <vector>

#include "content/DefaultCity.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/UISystem.h"
#include "support/StartScreens.h"
#include "support/TestWorld.h"

namespace sky::test {

// The default city in a headless world on one screen, phone or desktop, with what
// the screen tests need to look at: the draw list and the dialogs.
struct UiCity {
    TestWorld w;

    UiCity(Vec2 screen, bool mobile) {
        if (mobile) {
            w->GetSystem<Device>()->SetMobile(true);
            w.input().SetTouchSupported(true);
            w.input().SetMousePresent(false);
        }
        Camera::SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        w.ui().SetScreenSize(screen);
        w.Load(content::BuildDefaultCity);
        w.Step(10);
        PassStartScreens(w);
    }

    GameObject* Find(const std::string& path) { return w->Find(path, true); }

    // The dialogs: every ModalPanel of the scene, open or not.
    std::vector<ModalPanel*> Dialogs() { return w->FindObjectsOfType<ModalPanel>(true); }

    // Dialogs with at least one graphic in this frame's draw list.
    std::vector<ModalPanel*> DrawnDialogs() {
        std::vector<UIDrawItem> items;
        w.ui().BuildDrawList(items);
        std::vector<ModalPanel*> out;
        for (ModalPanel* m : Dialogs()) {
            for (const UIDrawItem& item : items) {
                const GameObject* g = item.graphic ? &item.graphic->gameObject() : nullptr;
                while (g && g != &m->gameObject()) g = g->parent();
                if (g) {
                    out.push_back(m);
                    break;
                }
            }
        }
        return out;
    }
};

}  // namespace sky::test
