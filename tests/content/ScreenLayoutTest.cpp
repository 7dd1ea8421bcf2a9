// Every HUD panel, dialog and touch control of the city on the screens players have:
// nothing drawn leaves the screen, no text runs out of its box, and no control
// overlaps another (rectangles in screen pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "UiCity.h"

namespace sky {
namespace {

struct Screen {
    const char* name;
    Vec2 size;
    bool mobile;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

const Screen kScreens[] = {
    {"Desktop1280x720", {1280, 720}, false},  {"Desktop1920x1080", {1920, 1080}, false},
    {"Phone2400x1080", {2400, 1080}, true},   {"Phone1080x2400", {1080, 2400}, true},
    {"Tablet2048x1536", {2048, 1536}, true},  {"Phone1920x1080", {1920, 1080}, true},
    {"Tablet1280x720", {1280, 720}, true},    {"Desktop2048x1536", {2048, 1536}, false},
};

// What is opened for one look at the screen, as the game would open it.
struct View {
    const char* name;
    std::vector<const char*> show;  // objects made active, in this order
    // Labels given their longest likely text first (path, text).
    std::vector<std::pair<const char*, const char*>> texts = {};
};

const View kViews[] = {
    {"Hud", {"HUD/RebirthInfo", "HUD/HeightBonusMessage", "HUD/JumpBonusMessage"}},
    {"BossFight", {"HUD/BossHealthBar", "HUD/HeightBonusMessage", "HUD/JumpBonusMessage"}},
    {"KeepHeightOffer", {"HUD/KeepHeightOffer"}},
    {"PortalOffer", {"PortalOffer/Panel", "PortalOffer/AdOverlay"}},
    {"RebirthPanel", {"HUD/RebirthInfo", "HUD/RebirthPanel", "HUD/RebirthPanel/ReadyMarker"}},
    {"DeathOverlay", {"DeathOverlay", "DeathOverlay/Confirmation", "DeathOverlay/Confirmation/RespawnButton"}},
    {"Settings", {"Settings"}},
    {"LocationComplete", {"HUD/LocationComplete"}},
    {"Gauges",
     {"HUD/Altimeter", "HUD/LeftJumpCount", "HUD/HeightProgress"},
     {{"HUD/Altimeter/Value", "9999m"},
      {"HUD/LeftJumpCount/Value", "999"},
      {"HUD/HeightProgress/Name", "Skyscraper_061"},
      {"HUD/Version", "v.10.10.10"}}},
    {"ClimbingOffer", {"ClimbingOffer/Panel", "ClimbingOffer/AdOverlay"}},
    {"PetGacha", {"PetGacha_2/Screen"}},
    {"PetShop", {"PetShop/Screen"}},
    {"PetEquip", {"PetEquip/Screen", "PetEquip/Screen/NoPets"}},
};

// A generous guess of a label's width in pixels: DejaVu Sans advances, a little wide.
float EstimatedWidth(const std::string& line, float pixels, bool bold) {
    float em = 0;
    for (unsigned char c : line) {
        if (c == ' ') em += 0.32f;
        else if (std::isupper(c) || std::isdigit(c)) em += 0.70f;
        else if (c == 'm' || c == 'w') em += 0.9f;
        else em += 0.58f;
    }
    return em * pixels * (bold ? 1.08f : 1.0f);
}

std::string Path(const Graphic* g) { return g ? g->gameObject().Path() : "?"; }

// Controls, and the signs that stand on the HUD on a backing of their own: a sign over a
// button hides it as surely as another button would.
bool IsControl(const GameObject& g) {
    if (g.GetComponent<Selectable>() || g.GetComponent<Joystick>()) return true;
    const auto* sign = g.GetComponent<Text>();
    return sign && sign->backgroundColor.a > 0;
}

struct Control {
    std::string path;
    UIRect rect;
};

// Pixels two rectangles share; touching edges share none.
float SharedArea(const UIRect& a, const UIRect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

UIRect Union(const UIRect& a, const UIRect& b) {
    return UIRect::MinMax(glm::min(a.min(), b.min()), glm::max(a.max(), b.max()));
}

class ScreenLayout : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreenLayout, EveryViewFitsTheScreenWithNoControlOverAnother) {
    const Screen& screen = GetParam();
    test::UiCity city(screen.size, screen.mobile);
    const UIRect whole(0, 0, screen.size.x, screen.size.y);
    for (const View& view : kViews) {
        SCOPED_TRACE(view.name);
        for (const auto& [path, shown] : view.texts) {
            GameObject* g = city.Find(path);
            ASSERT_NE(g, nullptr) << path;
            ASSERT_NE(g->GetComponent<Text>(), nullptr) << path;
            g->GetComponent<Text>()->text = shown;
        }
        std::vector<GameObject*> opened;
        for (const char* path : view.show) {
            GameObject* g = city.Find(path);
            ASSERT_NE(g, nullptr) << path;
            if (!g->activeSelf()) opened.push_back(g);
            g->SetActive(true);
        }
        city.w.Step();

        std::vector<UIDrawItem> items;
        city.w.ui().BuildDrawList(items);
        std::vector<Control> controls;
        for (const UIDrawItem& item : items) {
            const Graphic* g = item.graphic.Get();
            ASSERT_NE(g, nullptr);
            const std::string path = Path(g);
            // Drawn inside the screen, a rounding error aside.
            EXPECT_GE(item.rect.x, -0.5f) << path;
            EXPECT_GE(item.rect.y, -0.5f) << path;
            EXPECT_LE(item.rect.xMax(), whole.xMax() + 0.5f) << path;
            EXPECT_LE(item.rect.yMax(), whole.yMax() + 0.5f) << path;
            if (const auto* text = dynamic_cast<const Text*>(g); text && !text->wordWrap) {
                std::string shown = text->displayText();
                size_t start = 0;
                float px = 0;
                for (const TextRun& run : text->runs()) px = std::max(px, run.style.size);
                px *= item.pixelScale;
                while (start <= shown.size()) {
                    size_t end = shown.find('\n', start);
                    if (end == std::string::npos) end = shown.size();
                    const float width = EstimatedWidth(shown.substr(start, end - start), px, text->bold);
                    EXPECT_LE(width, item.rect.width + 2) << path << " \"" << shown.substr(start, end - start) << "\"";
                    start = end + 1;
                }
            }
            const GameObject& owner = g->gameObject();
            // The camera's drag area lies under everything on purpose.
            if (owner.name == "DragArea" || !IsControl(owner)) continue;
            UIRect r = item.rect;
            if (const auto* slider = owner.GetComponent<Slider>()) {
                // The knob reaches past the track at both ends of its travel.
                if (RectTransform* knob = slider->handleRect.Get()) {
                    Slider* s = owner.GetComponent<Slider>();
                    const float keep = s->value();
                    s->SetNormalizedValue(0);
                    r = Union(r, knob->screenRect());
                    s->SetNormalizedValue(1);
                    r = Union(r, knob->screenRect());
                    s->SetValue(keep);
                    EXPECT_TRUE(whole.Contains(r.min()) && whole.Contains(r.max())) << path << " knob";
                }
            }
            controls.push_back({path, r});
        }
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_LE(SharedArea(controls[i].rect, controls[j].rect), 0.0f)
                    << controls[i].path << " overlaps " << controls[j].path;
        EXPECT_LE(city.DrawnDialogs().size(), 1u);
        for (auto it = opened.rbegin(); it != opened.rend(); ++it) (*it)->SetActive(false);
        city.w.Step();
    }
}

TEST_P(ScreenLayout, ThePhoneShowsItsTouchControlsAndTheDesktopDoesNot) {
    const Screen& screen = GetParam();
    test::UiCity city(screen.size, screen.mobile);
    for (const char* name : {"HUD/Joystick", "HUD/JumpButton", "HUD/ZoomSlider"}) {
        GameObject* g = city.Find(name);
        ASSERT_NE(g, nullptr) << name;
        EXPECT_EQ(g->activeInHierarchy(), screen.mobile) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky
