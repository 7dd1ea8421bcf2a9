#pragma once
#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace sky {

class Input;
class Text;

// A one-line text entry. It is edited while focused: pressing it (or
// ActivateInputField) focuses it, pressing anything else, return or escape ends
// the edit and runs onEndEdit. Typed characters come from the Input's
// InputString ('\b' deletes the last character). The text shows in
// textComponent as plain text, so tags a player types are shown, not parsed;
// the placeholder shows while the text is empty.
class InputField final : public Selectable {
public:
    int characterLimit = 0;  // in characters (code points); 0: no limit
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the limit; notifies onValueChanged when the text changes.
    void SetText(std::string s);
    void SetTextWithoutNotify(std::string s);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Applies this frame's typing; the UISystem calls it for the focused field.
    void ProcessKeyboard(const Input& input);

    void OnSelect() override;
    void OnDeselect() override;
    void Awake() override;
    void LateUpdate() override;
    void Inspect(PropertyVisitor& v) override;

private:
    std::string Limited(std::string s) const;
    void ShowText();
    std::string text_;
    bool focused_ = false;
};

}  // namespace sky
