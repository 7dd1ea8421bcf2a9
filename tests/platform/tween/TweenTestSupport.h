#pragma once
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "support/TestWorld.h"

namespace sky::test {

// Frames of 1/64 s add up exactly, so times in these tests are exact.
constexpr double kTweenFrame = 1.0 / 64.0;

struct TweenFixture {
    TestWorld w{kTweenFrame};
    GameObject* cube = w->CreateObject("Cube");
    Transform& t = cube->transform();
    std::vector<std::string> calls;

    TweenSystem& tweens() { return *w->GetSystem<TweenSystem>(); }
    // Steps until `seconds` of game time have passed since the world began.
    void RunTo(double seconds) {
        while (w->time.unscaledTime + 1e-9 < seconds) w.Step();
    }
    // Records each callback of a tween by name.
    void Record(TweenHandle& h, const std::string& name = "") {
        h.OnStart([this, name] { calls.push_back(name + "start"); })
            .OnStepComplete([this, name] { calls.push_back(name + "step"); })
            .OnComplete([this, name] { calls.push_back(name + "complete"); })
            .OnKill([this, name] { calls.push_back(name + "kill"); });
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call;
        return n;
    }
};

}  // namespace sky::test
