/*
 * Keeps a line of UTF-8 text and edits it by whole code points, so a multi-byte character is
 * counted, cut and deleted as one. Text set from code goes through Limited, while typing is
 * applied to a copy in ProcessKeyboard; both paths finish in ShowText, which refreshes the label
 * and the placeholder. Focus follows the UISystem's selection when there is one, and otherwise
 * OnSelect and OnDeselect are called directly.
 */
#include "platform/ui/InputField.h"

#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace sky {

namespace {

// Byte length of the UTF-8 sequence starting with lead, 0 for a stray byte.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

size_t CodePointCount(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) {
        size_t len = SequenceLength(static_cast<unsigned char>(s[i]));
        // A stray byte counts as one character and moves one byte on, so bad input cannot stall
        // the loop.
        i += len ? len : 1;
    }
    return n;
}

// Steps back over continuation bytes (10xxxxxx) to the lead byte and cuts there: 61 C3 A9 becomes
// 61.
void PopCodePoint(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}

}  // namespace

std::string InputField::Limited(std::string s) const {
    if (characterLimit <= 0) return s;
    size_t count = 0, i = 0;
    while (i < s.size() && count < static_cast<size_t>(characterLimit)) {
        size_t len = SequenceLength(static_cast<unsigned char>(s[i]));
        i += len ? len : 1;
        ++count;
    }
    // A sequence cut short at the end can carry i past the size; without the min, resize would pad
    // the string with zero bytes.
    s.resize(std::min(i, s.size()));
    return s;
}

void InputField::SetText(std::string s) {
    std::string next = Limited(std::move(s));
    if (next == text_) return;
    text_ = std::move(next);
    ShowText();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string s) {
    text_ = Limited(std::move(s));
    ShowText();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) {
        Log::Warning("InputField: '" + gameObject().name + "' не интерактивно, фокус не получен");
        return;
    }
    if (UISystem* ui = world().GetSystem<UISystem>()) ui->SetSelected(this);
    else OnSelect();
}

void InputField::DeactivateInputField() {
    if (isSelected()) {
        if (UISystem* ui = world().GetSystem<UISystem>()) ui->SetSelected(nullptr);
    } else {
        OnDeselect();
    }
}

void InputField::OnSelect() {
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
    if (!focused_) return;
    // Cleared before the event, so a handler that ends the edit again does not raise a second
    // onEndEdit.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::ProcessKeyboard(const Input& input) {
    if (!focused_) return;
    const std::string& typed = input.InputString();
    std::string next = text_;
    bool submit = input.KeyDown("escape");
    size_t limit = characterLimit > 0 ? static_cast<size_t>(characterLimit) : SIZE_MAX;
    size_t count = CodePointCount(next);
    // Escape sets submit beforehand, so that frame's typing is dropped; a newline drops only what
    // follows it.
    for (size_t i = 0; i < typed.size() && !submit;) {
        unsigned char c = static_cast<unsigned char>(typed[i]);
        size_t len = SequenceLength(c);
        if (len == 0 || i + len > typed.size()) {
            ++i;  // a broken sequence types nothing
            continue;
        }
        if (c == '\b') {
            if (count > 0) {
                PopCodePoint(next);
                --count;
            }
        } else if (c == '\n' || c == '\r') {
            submit = true;
        } else if (c >= 0x20 && c != 0x7F && count < limit) {
            next.append(typed, i, len);
            ++count;
        }
        i += len;
    }
    // Compared once after the loop: a frame raises at most one change event, and none if a typed
    // letter is deleted again.
    if (next != text_) {
        text_ = std::move(next);
        ShowText();
        onValueChanged.Invoke(text_);
    }
    if (submit) DeactivateInputField();
}

void InputField::Awake() { ShowText(); }

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    ShowText();
}

void InputField::ShowText() {
    // A label in rich text mode is set again even when its characters match, because it could
    // parse typed tags.
    if (Text* t = textComponent.Get(); t && (t->richText || t->text != text_)) t->SetPlainText(text_);
    if (Text* p = placeholder.Get()) p->gameObject().SetActive(text_.empty());
}

void InputField::Inspect(PropertyVisitor& v) {
    v("interactable", interactable);
    v("text", text_);
    v("focused", focused_);
}

}  // namespace sky
