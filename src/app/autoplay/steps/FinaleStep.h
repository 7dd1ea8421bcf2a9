#pragma once
#include "app/autoplay/PolicyStep.h"
#include "app/autoplay/steps/RoofTrip.h"
#include "platform/core/Object.h"

namespace sky {

class PostLevelController;
class PostLevelWinZone;

// The rooftop finale: once a jump series reaches the finale's roof (and a seeded wish
// says so), climbs the tower and steps into its zone; then, falling through the
// obstacles, stops each encounter's swinging slider with a tap on the power panel:
// near the middle on the way up for a hard hit, or now and then anywhere.
class FinaleStep : public PolicyStep {
public:
    RoofTrip trip;
    float hardHitChance = 0.8f;  // per encounter

    const char* name() const override { return "finale"; }
    bool Wants(PlayContext& c) override;
    void Act(PlayContext& c) override;
    void Yield(PlayContext& c) override;
    void OnRelaunch() override;

    int finales() const { return finales_; }
    int taps() const { return taps_; }

private:
    void Find(PlayContext& c);
    bool Running() const;
    bool InReach() const;
    void Play(PlayContext& c);

    Ref<PostLevelWinZone> zone_;
    Ref<PostLevelController> finale_;
    Climber::Roof roof_;
    bool searched_ = false;
    bool wasRunning_ = false;
    bool encounter_ = false;
    bool aimHard_ = true;
    bool tapped_ = false;
    int finales_ = 0;
    int taps_ = 0;
};

}  // namespace sky
