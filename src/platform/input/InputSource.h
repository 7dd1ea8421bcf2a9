#pragma once

namespace sky {

class Input;

// Something that feeds input once per frame, just before the frame's edges are
// computed: the app's SDL pump, an automation script, a test's ScriptedInput.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Feed(Input& input) = 0;
};

}  // namespace sky
