#pragma once
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sky {

class Button;

// Gives every button of the scene, hidden ones included, a click sound ("ButtonClick"
// through the audio manager). It binds just before its first frame, when the whole
// scene has been built; buttons made later get none.
class UIAudioHandler : public Component {
public:
    int boundButtons() const { return static_cast<int>(bindings_.size()); }

    void Start() override;
    void OnDestroy() override;

private:
    std::vector<std::pair<Ref<Button>, EventToken>> bindings_;
};

}  // namespace sky
