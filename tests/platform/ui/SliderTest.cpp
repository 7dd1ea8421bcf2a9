/*
 * Checks how Slider and Toggle turn calls and simulated pointer presses into values, visuals and
 * notifications. SliderScene builds a slider with the default 0..1 range and records each notified
 * value in changes, so tests can tell a silent set from an announced one. Pointer x maps linearly
 * over the 400-unit width, from 340 to 740. The Toggle test builds its own elements on the plain
 * UI scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "UiTestScene.h"

namespace sky {
namespace {

struct SliderScene : test::UiTestScene {
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> changes;

    // 400 x 40 centred: x 340..740.
    SliderScene() {
        GameObject* g = Element("Volume", nullptr, {0, 0}, {400, 40});
        g->AddComponent<Image>();
        slider = g->AddComponent<Slider>();
        GameObject* fillArea = w->CreateObject("Fill Area", g);
        fillArea->AddComponent<RectTransform>()->Stretch();
        fill = w->CreateObject("Fill", fillArea)->AddComponent<RectTransform>();
        fill->Stretch();
        GameObject* handleArea = w->CreateObject("Handle Area", g);
        handleArea->AddComponent<RectTransform>()->Stretch();
        handle = Element("Handle", handleArea, {0, 0}, {20, 40})->GetComponent<RectTransform>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        // The listener captures this, so the scene must not be moved or copied: the slider would
        // go on writing to the first scene's vector.
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
};

TEST(Slider, SetWithoutNotifyCallsNothing) {
    SliderScene s;
    s.slider->SetValueWithoutNotify(0.4f);
    EXPECT_FLOAT_EQ(s.slider->value(), 0.4f);
    EXPECT_TRUE(s.changes.empty());
    s.slider->SetValue(0.4f);  // no change, no call
    EXPECT_TRUE(s.changes.empty());
    s.slider->SetValue(0.6f);
    ASSERT_EQ(s.changes.size(), 1u);
    EXPECT_FLOAT_EQ(s.changes[0], 0.6f);
}

struct ValueCase {
    float min, max;
    bool whole;
    float set;
    float expected;
};
class SliderValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SliderValue, IsClampedAndRounded) {
    const auto& c = GetParam();
    SliderScene s;
    s.slider->minValue = c.min;
    s.slider->maxValue = c.max;
    s.slider->wholeNumbers = c.whole;
    s.slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(s.slider->value(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderValue,
                         ::testing::Values(ValueCase{0, 1, false, 0.25f, 0.25f}, ValueCase{0, 1, false, 1.5f, 1},
                                           ValueCase{0, 1, false, -2, 0}, ValueCase{0, 10, true, 2.5f, 2},
                                           ValueCase{0, 10, true, 3.5f, 4}, ValueCase{0, 10, true, 7.6f, 8},
                                           ValueCase{0, 10, true, 7.4f, 7}, ValueCase{0, 10, true, 11, 10},
                                           ValueCase{0, 10, true, -3, 0}, ValueCase{-5, 5, true, -2.5f, -2},
                                           ValueCase{10, 0, false, 4, 4}));

TEST(Slider, ShrinkingTheRangeClampsTheValue) {
    SliderScene s;
    s.slider->maxValue = 10;
    s.slider->SetValue(8);
    s.slider->maxValue = 5;
    // No SetValue follows the new maximum, yet value() already reads 5, and the normalized value
    // is 5 / 5 = 1.
    EXPECT_FLOAT_EQ(s.slider->value(), 5);
    EXPECT_FLOAT_EQ(s.slider->normalizedValue(), 1);
}

TEST(Slider, NaNIsRefused) {
    SliderScene s;
    s.slider->SetValue(0.3f);
    // NaN fails every ordered comparison, so a clamp may let it through; the old 0.3 has to
    // survive, not turn into a bound.
    s.slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(s.slider->value(), 0.3f);
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "Slider: 'Volume' получил NaN, значение не изменено"));
}

TEST(Slider, FillAndHandleFollowTheValue) {
    SliderScene s;
    s.slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(s.fill->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(s.fill->anchorMin.x, 0);
    EXPECT_FLOAT_EQ(s.handle->anchorMin.x, 0.25f);
    EXPECT_FLOAT_EQ(s.handle->screenRect().center().x, 440);
    s.slider->direction = SliderDirection::RightToLeft;
    // After a repeat of the value already held, the fill follows the new direction: a quarter from
    // the right covers 0.75..1.
    s.slider->SetValueWithoutNotify(0.25f);
    EXPECT_FLOAT_EQ(s.fill->anchorMin.x, 0.75f);
    EXPECT_FLOAT_EQ(s.fill->anchorMax.x, 1);
}

TEST(Slider, PressAndDragSetTheValue) {
    SliderScene s;
    s.MouseDown({440, 960});  // a quarter along
    EXPECT_NEAR(s.slider->value(), 0.25f, 1e-5);
    s.MouseMove({640, 1200});  // the drag follows x only
    EXPECT_NEAR(s.slider->value(), 0.75f, 1e-5);
    s.MouseMove({900, 960});
    EXPECT_FLOAT_EQ(s.slider->value(), 1);
    s.MouseUp({900, 960});
    // The slider let go on release, so this move to its left end changes nothing; changes holds
    // one entry for the press and one for each of the two drags.
    s.MouseMove({340, 960});
    EXPECT_FLOAT_EQ(s.slider->value(), 1);
    EXPECT_EQ(s.changes.size(), 3u);
}

TEST(Slider, AVerticalSliderReadsY) {
    SliderScene s;
    s.slider->GetComponent<RectTransform>()->sizeDelta = {40, 400};  // y 760..1160
    s.slider->direction = SliderDirection::TopToBottom;
    s.MouseDown({540, 1060});  // a quarter down from the top
    // Measured from the top, (1160 - 1060) / 400 = 0.25; a bottom-up reading would give 0.75.
    EXPECT_NEAR(s.slider->value(), 0.25f, 1e-5);
}

TEST(Slider, NonInteractableIgnoresPointers) {
    SliderScene s;
    s.slider->interactable = false;
    s.MouseDown({640, 960});
    s.MouseMove({700, 960});
    EXPECT_FLOAT_EQ(s.slider->value(), 0);
    EXPECT_TRUE(s.changes.empty());
}

TEST(Toggle, AClickFlipsItAndShowsTheCheck) {
    test::UiTestScene s;
    GameObject* g = s.Element("Music", nullptr, {0, 0}, {100, 100});
    g->AddComponent<Image>();
    auto* toggle = g->AddComponent<Toggle>();
    Image* check = s.ImageAt("Check", g, {0, 0}, {80, 80});
    // The check covers the middle of the toggle, where the clicks land; without this it could be
    // hit in place of the toggle's own Image.
    check->raycastTarget = false;
    toggle->checkGraphic = check;
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    s.Click({540, 960});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    s.Click({540, 960});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    toggle->interactable = false;
    s.Click({540, 960});
    EXPECT_TRUE(toggle->isOn());
}

}  // namespace
}  // namespace sky
