#pragma once
#include <deque>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace sky {

class GameObject;
class World;

// The developer window behind F1: the object tree, the selected object's
// component values, and the last lines of the log. Drawn inside an ImGui frame.
class UiInspector {
public:
    UiInspector();
    ~UiInspector();
    UiInspector(const UiInspector&) = delete;
    UiInspector& operator=(const UiInspector&) = delete;

    // open is cleared when the window's close button is pressed.
    void Draw(World& world, bool& open);

private:
    // Keeps the newest lines only: the inspector shows a tail, not a history.
    class TailSink : public LogSink {
    public:
        void Write(LogLevel level, std::string_view line) override;
        std::deque<std::string> lines;
    };
    void DrawNode(GameObject& obj);
    void DrawSelected();
    // What each pass of the frame cost, live.
    void DrawPasses(const World& world);

    TailSink sink_;
    Ref<GameObject> selected_;
};

}  // namespace sky
