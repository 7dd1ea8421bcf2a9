#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputSource.h"

namespace sky {

// A timeline of input for tests and automation. Steps are queued at a cursor that
// Wait(frames) advances; each frame start runs the steps due then. The first
// step queued on an idle script runs at the next frame start.
//
//   auto script = std::make_shared<ScriptedInput>();
//   input.SetSource(script);
//   script->Tap("space").Wait(10).Hold("w", 30).Swipe(0, {100, 100}, {300, 100}, 5);
class ScriptedInput : public InputSource {
public:
    using Step = std::function<void(Input&)>;

    ScriptedInput& Do(Step step);
    ScriptedInput& Wait(int frames);

    ScriptedInput& KeyDown(std::string key);
    ScriptedInput& KeyUp(std::string key);
    ScriptedInput& Tap(std::string key);                // held for exactly one frame
    ScriptedInput& Hold(std::string key, int frames);   // down now, up `frames` frames later

    ScriptedInput& MouseTo(Vec2 position);
    ScriptedInput& MouseDown(int button = 0);
    ScriptedInput& MouseUp(int button = 0);
    ScriptedInput& Click(Vec2 position, int button = 0);  // move, down, up next frame
    // Down at `from`, `frames` frames of even moves to `to`, up one frame later.
    ScriptedInput& MouseDrag(Vec2 from, Vec2 to, int frames, int button = 0);
    ScriptedInput& Wheel(Vec2 notches);

    ScriptedInput& TouchBegin(int fingerId, Vec2 position);
    ScriptedInput& TouchMove(int fingerId, Vec2 position);
    ScriptedInput& TouchEnd(int fingerId);
    ScriptedInput& TouchCancel(int fingerId);
    ScriptedInput& Tap(int fingerId, Vec2 position);  // begin, end next frame
    ScriptedInput& Swipe(int fingerId, Vec2 from, Vec2 to, int frames);

    ScriptedInput& Type(std::string utf8);

    bool done() const { return next_ >= steps_.size(); }
    // Frames fed so far.
    int64_t frame() const { return frame_; }
    void Clear();

    void Feed(Input& input) override;

private:
    struct Timed {
        int64_t at;
        Step step;
    };
    int64_t Cursor();
    std::vector<Timed> steps_;
    size_t next_ = 0;
    int64_t cursor_ = 0;
    int64_t frame_ = 0;
};

}  // namespace sky
