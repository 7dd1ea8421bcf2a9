/*
 * Checks how Text turns its string into styled runs and how the drawn colour is put together from
 * materials, tint and group alpha. Runs are read back through runs() right after a field is
 * assigned, with no world step between. Labels start out sharing the default font material, and
 * setting a face colour gives a label a copy of its own. The last test exercises FontMaterial
 * alone, without a scene.
 */
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "UiTestScene.h"

namespace sky {
namespace {

TEST(Text, RichLabelParsesItsTags) {
    test::UiTestScene s;
    auto* t = s.Element("Label", nullptr, {0, 0}, {300, 80})->AddComponent<Text>();
    t->text = "Wins: <color=#FFFF00>12</color>";
    ASSERT_EQ(t->runs().size(), 2u);
    EXPECT_EQ(t->runs()[1].text, "12");
    // The tag gives no alpha, which counts as fully opaque.
    EXPECT_EQ(t->runs()[1].style.color, Color(1, 1, 0, 1));
    EXPECT_EQ(t->displayText(), "Wins: 12");
}

TEST(Text, PlainLabelShowsTagsLiterally) {
    test::UiTestScene s;
    auto* t = s.Element("Name", nullptr, {0, 0}, {300, 80})->AddComponent<Text>();
    t->SetPlainText("<color=red>Bob</color><size=200>");
    ASSERT_EQ(t->runs().size(), 1u);
    EXPECT_EQ(t->runs()[0].text, "<color=red>Bob</color><size=200>");
    EXPECT_EQ(t->runs()[0].style.color, Color::White());
    EXPECT_EQ(t->runs()[0].style.size, 36);
}

TEST(Text, RunsFollowChangesToTextAndStyle) {
    test::UiTestScene s;
    auto* t = s.Element("Label", nullptr, {0, 0}, {300, 80})->AddComponent<Text>();
    t->text = "<b>a</b>";
    EXPECT_TRUE(t->runs()[0].style.bold);
    t->text = "b";
    EXPECT_EQ(t->runs()[0].text, "b");
    t->fontSize = 12;
    t->color = Color::Red();
    EXPECT_EQ(t->runs()[0].style.size, 12);
    EXPECT_EQ(t->runs()[0].style.color, Color::Red());
    t->text = "";
    // An empty label has no runs at all, so runs()[0] would be out of bounds here.
    EXPECT_TRUE(t->runs().empty());
}

TEST(Text, FaceColourOnOwnMaterialTouchesOnlyThatLabel) {
    test::UiTestScene s;
    auto* a = s.Element("A", nullptr, {0, 0}, {100, 40})->AddComponent<Text>();
    auto* b = s.Element("B", nullptr, {0, 0}, {100, 40})->AddComponent<Text>();
    EXPECT_EQ(a->fontSharedMaterial(), b->fontSharedMaterial());
    EXPECT_EQ(a->fontSharedMaterial(), s.ui().defaultFontMaterial());

    a->SetFaceColor(Color::Red());
    EXPECT_TRUE(a->hasOwnMaterial());
    EXPECT_FALSE(b->hasOwnMaterial());
    EXPECT_EQ(a->faceColor(), Color::Red());
    EXPECT_EQ(b->faceColor(), Color::White());
    EXPECT_EQ(s.ui().defaultFontMaterial()->GetColor("_FaceColor"), Color::White());
    EXPECT_EQ(a->fontMaterial()->name, "Default Font Material (Instance)");
    EXPECT_EQ(a->fontMaterial(), a->fontMaterial());  // one copy, made once

    // The shared material still reaches every label without a copy of its own.
    s.ui().defaultFontMaterial()->SetColor("_FaceColor", Color::Green());
    EXPECT_EQ(b->faceColor(), Color::Green());
    EXPECT_EQ(a->faceColor(), Color::Red());

    auto custom = std::make_shared<FontMaterial>("Outlined");
    a->SetSharedMaterial(custom);
    EXPECT_FALSE(a->hasOwnMaterial());
    // Taking a new shared material drops the red copy: the colour now read is the white a new
    // FontMaterial starts with.
    EXPECT_EQ(a->faceColor(), Color::White());
}

TEST(Text, RunDrawColourMultipliesTintFaceAndGroupAlpha) {
    test::UiTestScene s;
    GameObject* panel = s.Element("Panel", nullptr, {0, 0}, {400, 400});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* t = s.Element("Label", panel, {0, 0}, {100, 40})->AddComponent<Text>();
    t->text = "<color=#FF800080>x</color>";
    t->tint = {1, 0.5f, 1, 1};
    t->SetFaceColor({0.5f, 1, 1, 1});
    // Component by component: red is 1 * 1 * 0.5, green is 128/255 * 0.5 * 1, and blue is 0. The
    // group's 0.5 reaches only alpha, 128/255 * 1 * 1 * 0.5; if it scaled colour too, red would be
    // 0.25.
    Color c = t->RunDrawColor(t->runs()[0]);
    EXPECT_NEAR(c.r, 0.5f, 1e-5);
    EXPECT_NEAR(c.g, 128 / 255.0f * 0.5f, 1e-5);
    EXPECT_NEAR(c.b, 0.0f, 1e-5);
    EXPECT_NEAR(c.a, 128 / 255.0f * 0.5f, 1e-5);
}

TEST(FontMaterial, PropertiesFallBackWhenUnset) {
    FontMaterial m;
    EXPECT_TRUE(m.HasColor("_FaceColor"));
    EXPECT_FALSE(m.HasColor("_OutlineColor"));
    EXPECT_EQ(m.GetColor("_OutlineColor", Color::Black()), Color::Black());
    m.SetFloat("_OutlineWidth", 0.2f);
    EXPECT_FLOAT_EQ(m.GetFloat("_OutlineWidth"), 0.2f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 7), 7.0f);
    // A clone must hold its own properties: raising its width to 0.5 leaves the source at 0.2.
    auto copy = m.Clone();
    copy->SetFloat("_OutlineWidth", 0.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_OutlineWidth"), 0.2f);
}

}  // namespace
}  // namespace sky
