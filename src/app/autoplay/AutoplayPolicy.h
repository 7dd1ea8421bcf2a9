#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/PolicyStep.h"

namespace sky {

// The autoplayer's mind: an ordered list of steps (answer the advertisement, answer
// the dialog, rebirth, go through a portal, climb the nearest unclimbed building, ...).
class AutoplayPolicy {
public:
    AutoplayPolicy();
    ~AutoplayPolicy();

    void Add(std::unique_ptr<PolicyStep> step);
    // Before the step of that name (at the end when there is none).
    void InsertBefore(const std::string& name, std::unique_ptr<PolicyStep> step);
    std::vector<std::string> stepNames() const;
    // The step of that name, or null.
    PolicyStep* Find(const std::string& name) const;

    // One frame's decision; fills the context's dialog first.
    void Tick(PlayContext& c);
    void OnRelaunch();
    // The step that acted last, or empty.
    const std::string& activeStep() const { return active_; }

private:
    std::vector<std::unique_ptr<PolicyStep>> steps_;
    PolicyStep* last_ = nullptr;
    std::string active_;
};

}  // namespace sky
