#pragma once
#include <string>

namespace sky {

class World;

// What the script runner drives: the app, or a test's stand-in.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual World& world() = 0;
    // One frame of frameDt(): input, the world step and, with a window, drawing.
    virtual void AdvanceFrame() = 0;
    virtual double frameDt() const = 0;
    virtual bool canScreenshot() const = 0;
    // The frame drawn last, as PNG.
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
    // The user closed the window.
    virtual bool quitRequested() const = 0;
};

}  // namespace sky
