/*
 * Drives a text field through simulated presses, typed text and keys, then checks its text, its
 * focus and the callbacks it fires. FieldScene builds the field with a label and a placeholder,
 * and its two listeners copy the reported texts into the vectors of FieldRecord. Typed text needs
 * a world step before it shows up in the field, while the effect of calls made directly on the
 * field is checked at once.
 */
#include <gtest/gtest.h>

#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "UiTestScene.h"

namespace sky {
namespace {

// Declared before the scene so it outlives the world: the field ends its edit
// (and reports it) while the world tears down.
struct FieldRecord {
    std::vector<std::string> changes, ends;
};

// Bases are destroyed in reverse order, so FieldRecord has to stay first: the listeners capture
// this and push into its vectors.
struct FieldScene : FieldRecord, test::UiTestScene {
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;

    FieldScene() {
        GameObject* g = Element("Name Field", nullptr, {0, 0}, {500, 80});
        g->AddComponent<Image>();
        field = g->AddComponent<InputField>();
        label = Element("Text", g, {0, 0}, {480, 70})->AddComponent<Text>();
        // The label covers 480 x 70 of the 500 x 80 field, so it is taken out of raycasts to leave
        // presses in the middle to the field.
        label->raycastTarget = false;
        placeholder = Element("Placeholder", g, {0, 0}, {480, 70})->AddComponent<Text>();
        placeholder->text = "Enter name...";
        placeholder->raycastTarget = false;
        field->textComponent = label;
        field->placeholder = placeholder;
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
        w.Step();
    }
    void Type(const std::string& s) {
        input().TypeText(s);
        w.Step();
    }
};

TEST(InputField, PressingFocusesAndTypingAppends) {
    FieldScene s;
    EXPECT_FALSE(s.field->isFocused());
    // Text typed while nothing has focus is dropped, not kept back: the field later holds "Bob"
    // without it.
    s.Type("ignored");
    EXPECT_EQ(s.field->text(), "");
    s.Click({540, 960});
    EXPECT_TRUE(s.field->isFocused());
    EXPECT_TRUE(s.ui().IsTextInputActive());
    s.Type("Bo");
    s.Type("b");
    EXPECT_EQ(s.field->text(), "Bob");
    // One report per step of typing, not per character: "Bo" arrives as a single change.
    EXPECT_EQ(s.changes, (std::vector<std::string>{"Bo", "Bob"}));
    EXPECT_EQ(s.label->displayText(), "Bob");
    EXPECT_FALSE(s.placeholder->gameObject().activeSelf());
}

TEST(InputField, TypedTagsAreShownNotParsed) {
    FieldScene s;
    s.field->ActivateInputField();
    s.Type("<color=red>X</color>");
    EXPECT_FALSE(s.label->richText);
    ASSERT_EQ(s.label->runs().size(), 1u);
    // A parsed tag would give the run "X" in red; here the whole input is one white run.
    EXPECT_EQ(s.label->runs()[0].text, "<color=red>X</color>");
    EXPECT_EQ(s.label->runs()[0].style.color, Color::White());
}

TEST(InputField, TheLimitCountsCharactersNotBytes) {
    FieldScene s;
    s.field->characterLimit = 5;
    s.field->ActivateInputField();
    // Seven characters but eleven bytes in UTF-8, as a Cyrillic letter takes two. The limit of 5
    // keeps four letters and the "1".
    s.Type("Пётр123");
    EXPECT_EQ(s.field->text(), "Пётр1");
    // The first backspace removes "1", the second a whole two-byte letter.
    s.Type("\b\b");
    EXPECT_EQ(s.field->text(), "Пёт");
    s.field->SetText("abcdefgh");
    EXPECT_EQ(s.field->text(), "abcde");
}

TEST(InputField, ControlCharactersAndBrokenBytesTypeNothing) {
    FieldScene s;
    s.field->ActivateInputField();
    // A tab, DEL, a byte that UTF-8 never uses and a lead byte with nothing after it.
    s.Type(std::string("a\tb\x7f") + "\xff" + "\xd0");
    EXPECT_EQ(s.field->text(), "ab");
    // Two more backspaces than characters: on empty text they do nothing.
    s.Type("\b\b\b\b");
    EXPECT_EQ(s.field->text(), "");
    EXPECT_TRUE(s.placeholder->gameObject().activeSelf());
}

TEST(InputField, ReturnEndsTheEdit) {
    FieldScene s;
    s.field->ActivateInputField();
    // The newline ends the edit inside the string, so what follows it finds no focus and is lost.
    s.Type("Ann\nrest");
    EXPECT_EQ(s.field->text(), "Ann");
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_EQ(s.ends, (std::vector<std::string>{"Ann"}));
    EXPECT_FALSE(s.ui().IsTextInputActive());
}

TEST(InputField, EscapeOrPressingElsewhereEndsTheEdit) {
    FieldScene s;
    s.Click({540, 960});
    s.Type("Zed");
    s.input().PressKey("escape");
    s.w.Step();
    EXPECT_EQ(s.ends, (std::vector<std::string>{"Zed"}));
    s.Click({540, 960});
    // The field spans 290 to 790 by 920 to 1000, so this misses it. The edit is reported again
    // although its text did not change.
    s.Click({100, 100});  // on nothing
    EXPECT_EQ(s.ends, (std::vector<std::string>{"Zed", "Zed"}));
    EXPECT_FALSE(s.field->isFocused());
}

TEST(InputField, SetTextWithoutNotifyCallsNothing) {
    FieldScene s;
    s.field->SetTextWithoutNotify("Quiet");
    EXPECT_TRUE(s.changes.empty());
    EXPECT_EQ(s.label->text, "Quiet");
    // Setting the text it already has is no change, so the notifying setter stays quiet too.
    s.field->SetText("Quiet");
    EXPECT_TRUE(s.changes.empty());
    s.field->SetText("Loud");
    EXPECT_EQ(s.changes, (std::vector<std::string>{"Loud"}));
}

TEST(InputField, NonInteractableFieldsCannotBeFocused) {
    FieldScene s;
    s.field->interactable = false;
    s.Click({540, 960});
    EXPECT_FALSE(s.field->isFocused());
    s.field->ActivateInputField();
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_TRUE(s.w.log().Contains(LogLevel::Warning, "InputField: 'Name Field' не интерактивно, фокус не получен"));
}

TEST(InputField, HidingAFocusedFieldEndsTheEdit) {
    FieldScene s;
    s.field->ActivateInputField();
    s.Type("Max");
    // The edit ends inside this call; no step follows before the checks.
    s.field->gameObject().SetActive(false);
    EXPECT_EQ(s.ends, (std::vector<std::string>{"Max"}));
    EXPECT_EQ(s.ui().selected(), nullptr);
}

}  // namespace
}  // namespace sky
