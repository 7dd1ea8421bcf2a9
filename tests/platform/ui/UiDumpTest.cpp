#include "platform/ui/UiDump.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace sky::test {
namespace {

Text* Label(UiTestScene& s, const std::string& name, GameObject* parent, const std::string& text) {
    Text* t = s.Element(name, parent, Vec2(0), {300, 80})->AddComponent<Text>();
    t->text = text;
    return t;
}

// One canvas with what is on screen, and beside it everything that is not.
TEST(UiDump, ListsWhatIsOnScreenAndNothingElse) {
    UiTestScene s;
    GameObject* panel = s.Element("Panel", nullptr, Vec2(0), {600, 600});
    Label(s, "Title", panel, "<b>Keep</b> your height?");
    Label(s, "Title", panel, "second of the name");
    s.ButtonAt("Yes", panel, {0, -100}, {200, 80});
    s.ButtonAt("Locked", panel, {0, -200}, {200, 80})->interactable = false;
    GameObject* hidden = s.Element("Hidden", nullptr, Vec2(0), {10, 10});
    Label(s, "Gone", hidden, "not shown");
    s.ButtonAt("GoneButton", hidden, Vec2(0), {10, 10});
    hidden->SetActive(false);
    GameObject* grouped = s.Element("Grouped", nullptr, Vec2(0), {10, 10});
    grouped->AddComponent<CanvasGroup>()->interactable = false;
    s.ButtonAt("Greyed", grouped, Vec2(0), {10, 10});
    Label(s, "Off", panel, "switched off")->SetEnabled(false);
    // A second canvas, switched off as the HUD is under an advertisement.
    GameObject* covered = s.w->CreateObject("Covered");
    covered->AddComponent<Canvas>()->SetEnabled(false);
    Label(s, "Counter", covered, "7");
    s.ButtonAt("Settings", covered, Vec2(0), {10, 10});
    // A sign in the world: its label is seen, its button takes no pointer.
    GameObject* sign = s.w->CreateObject("Sign3D");
    sign->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    Label(s, "Name", sign, "District 2");
    s.ButtonAt("SignButton", sign, Vec2(0), {10, 10});
    // A label outside any canvas holds a sign's text without drawing it.
    s.w->CreateObject("Sign")->AddComponent<Text>()->text = "undrawn";
    s.w.Step();

    const nlohmann::ordered_json ui = UiTextsDumpSection(s.w.world());
    EXPECT_EQ(ui, nlohmann::ordered_json::parse(R"({"Canvas/Panel/Title": "Keep your height?",
        "Canvas/Panel/Title#2": "second of the name", "Sign3D/Name": "District 2"})"))
        << ui.dump();
    const nlohmann::ordered_json buttons = UiButtonsDumpSection(s.w.world());
    EXPECT_EQ(buttons, nlohmann::ordered_json::parse(R"(["Canvas/Panel/Yes"])")) << buttons.dump();
}

}  // namespace
}  // namespace sky::test
