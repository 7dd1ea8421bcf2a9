#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sky {

class Image;
class InputField;

// Renames the character in the outfit shop: edits the game state's playerName, which
// the next full save stores. The name is cleaned (CleanPlayerName) before it is taken,
// and every label shows it as plain text.
class ShopPlayerNameChanger : public Component {
public:
    Ref<InputField> nameInputField;
    Ref<Image> nameImage;  // next to the field; a button on it focuses the field

    // ---- run-time state
    std::string initialName;

    void UpdatePlayerName();
    void ApplyNameChange();

    void Start() override;
    void OnDestroy() override;
    void Inspect(PropertyVisitor& v) override;

private:
    void OnEndEdit(const std::string& text);
    EventToken endEdit_, focus_;
};

}  // namespace sky
