#pragma once
#include "app/autoplay/PolicyStep.h"
#include "app/autoplay/steps/Patience.h"

namespace sky {

// Answers whatever dialog is up with one of its buttons, after a moment's thought:
// an accepting one (yes, continue, free) with acceptChance, else a declining one
// (no, exit, close, respawn); any of them when the dialog has only the other kind.
class DialogStep : public PolicyStep {
public:
    float acceptChance = 0.75f;

    const char* name() const override { return "dialog"; }
    bool Wants(PlayContext& c) override { return c.dialog != nullptr; }
    void Act(PlayContext& c) override;
    void OnRelaunch() override { patience_.Reset(); }

    // Whether a button's name reads as accepting the offer.
    static bool Accepts(const std::string& path);

private:
    Patience patience_;
};

}  // namespace sky
