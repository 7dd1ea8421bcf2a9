#pragma once
#include "app/autoplay/PolicyStep.h"
#include "app/autoplay/steps/Climber.h"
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
    float goChance = 0.5f;     // asked again every askEverySeconds while the roof is in reach
    double askEverySeconds = 60;
    float hardHitChance = 0.8f;  // per encounter
    float reachMargin = 1.5f;
    double giveUpSeconds = 60;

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
    bool wish_ = false;
    double askedAt_ = -1e9;
    bool climbing_ = false;
    double startedAt_ = 0;
    double giveUpUntil_ = 0;
    bool wasRunning_ = false;
    bool encounter_ = false;
    bool aimHard_ = true;
    bool tapped_ = false;
    int finales_ = 0;
    int taps_ = 0;
    Climber climber_;
};

}  // namespace sky
