#pragma once
#include <cstdint>

namespace sky {

// Frame clock of one world. Read freely; only timeScale, fixedDeltaTime and
// maxStepsPerFrame are meant to be written by game code.
struct Time {
    double deltaTime = 0;           // scaled
    double unscaledDeltaTime = 0;
    double time = 0;                // scaled, since start
    double unscaledTime = 0;
    double timeSinceLevelLoad = 0;  // scaled, since the last scene load
    double realtimeSinceStartup = 0;
    double timeScale = 1;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0;           // scaled time of the last fixed step
    int maxStepsPerFrame = 8;
    bool inFixedStep = false;
    int64_t frameCount = 0;

    float dt() const { return static_cast<float>(deltaTime); }
    float unscaledDt() const { return static_cast<float>(unscaledDeltaTime); }
    // deltaTime inside FixedUpdate, deltaTime elsewhere (as game code expects).
    float stepDt() const { return static_cast<float>(inFixedStep ? fixedDeltaTime : deltaTime); }
};

// Waits compare against accumulated doubles; this slack stops a wait that lands
// exactly on a frame from firing one frame late through rounding.
constexpr double kTimeEpsilon = 1e-7;

}  // namespace sky
