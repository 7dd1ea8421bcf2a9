/*
 * Plays an ads network from scripts, without contacting one. Each load or banner creation takes an
 * AdScript, which fixes the latency, the fill, the outcome and the revenue of that advertisement.
 * A full-screen unit goes from Idle through Loading to Ready, and a show moves its script into
 * display_, the single advertisement on screen. Time passes only in Advance, which finishes
 * initialization, loads and the countdown. Results are posted to the base class queue, so handlers
 * run at the next DeliverPending and not inside these methods.
 */
#include "platform/ads/ScriptedAdsSdk.h"

#include "platform/ads/AdsConfig.h"
#include "platform/core/Time.h"

namespace sky {

const char* AdOutcomeName(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::Complete: return "complete";
        case AdOutcome::CloseWithoutReward: return "close_without_reward";
        case AdOutcome::DisplayFailure: return "display_failure";
        case AdOutcome::FailTwice: return "fail_twice";
        case AdOutcome::CloseThenReward: return "close_then_reward";
        case AdOutcome::ShowCallError: return "show_call_error";
    }
    return "unknown";
}

// Only the banner fallback gets this revenue here; the other formats keep the defaults of
// AdScript.
ScriptedAdsSdk::ScriptedAdsSdk() { defaults_[Index(AdFormat::Banner)].revenue = 0.001; }

void ScriptedAdsSdk::Enqueue(AdFormat format, AdScript script) { queues_[Index(format)].push_back(std::move(script)); }

int ScriptedAdsSdk::CountCalls(std::string_view name) const {
    int n = 0;
    for (const auto& c : calls_) n += c.name == name ? 1 : 0;
    return n;
}

// While recordCalls is off nothing is added, so CountCalls sees only the calls made while it was
// on.
void ScriptedAdsSdk::Record(const char* name, const std::string& adUnitId) {
    if (recordCalls) calls_.push_back({name, adUnitId});
}

// Queued scripts are used once, first in first out; when none is left, a copy of the format's
// default is returned, so loads can go on without end. The script is taken at load or banner
// creation, not at show, so one enqueued after the load affects the next load.
AdScript ScriptedAdsSdk::NextScript(AdFormat format) {
    auto& q = queues_[Index(format)];
    if (q.empty()) return defaults_[Index(format)];
    AdScript s = std::move(q.front());
    q.erase(q.begin());
    return s;
}

AdInfo ScriptedAdsSdk::InfoOf(AdFormat format, const std::string& adUnitId, const AdScript& script,
                              const std::string& placement, uint64_t showId) const {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.format = format;
    info.networkName = script.networkName;
    info.placement = placement;
    info.revenue = script.revenue;
    info.revenuePrecision = script.revenuePrecision;
    info.showId = showId;
    return info;
}

AdInfo ScriptedAdsSdk::DisplayInfo() const {
    return InfoOf(display_.format, display_.adUnitId, display_.script, display_.placement, display_.showId);
}

// ---------------------------------------------------------------- start-up

void ScriptedAdsSdk::SetSdkKey(const std::string& key) {
    Record("SetSdkKey");
    sdkKey_ = key;
}

void ScriptedAdsSdk::SetUserId(const std::string& userId) {
    Record("SetUserId");
    userId_ = userId;
}

// Success here only starts the timer; Advance sets initialized_ later. A refused call changes no
// state, so it can be repeated after the key is corrected.
AdsCallResult ScriptedAdsSdk::Initialize() {
    Record("Initialize");
    // A repeated call neither restarts the timer nor causes a second OnInitialized.
    if (initialized_ || initializing_) return AdsCallResult::Ok();
    // The messages never quote the key: it is a secret of the deployment.
    if (sdkKey_.empty()) return AdsCallResult::Error("SDK key is not set");
    if (requireWellFormedKey && !IsWellFormedSdkKey(sdkKey_)) return AdsCallResult::Error("SDK key is malformed");
    if (!initializeError.empty()) return AdsCallResult::Error(initializeError);
    initializing_ = true;
    initTimer_ = initializeLatency;
    return AdsCallResult::Ok();
}

// ---------------------------------------------------------------- full-screen formats

void ScriptedAdsSdk::Load(AdFormat format, const std::string& adUnitId) {
    Record(format == AdFormat::Rewarded ? "LoadRewarded" : "LoadInterstitial", adUnitId);
    AdFormatEvents& events = EventsOf(format);
    if (!initialized_ || adUnitId.empty()) {
        AdError error{-1, initialized_ ? "Ad unit id is empty" : "SDK is not initialized"};
        // The captured reference names a member of this object, which also owns the queue, so it
        // lives as long as the notification does.
        Post([&events, adUnitId, error] { events.OnLoadFailed.Invoke(adUnitId, error); });
        return;
    }
    // The key includes the format, so one id used for both formats has two separate states. The
    // first request creates the entry.
    Unit& unit = units_[{static_cast<int>(format), adUnitId}];
    // A Ready unit also returns here: no second OnLoaded is posted and no script is taken from the
    // queue.
    if (unit.state != LoadState::Idle) return;  // one request at a time per unit, as networks do
    unit.script = NextScript(format);
    unit.state = LoadState::Loading;
    unit.timer = unit.script.loadLatency;
}

bool ScriptedAdsSdk::IsReady(AdFormat format, const std::string& adUnitId) const {
    auto it = units_.find({static_cast<int>(format), adUnitId});
    return it != units_.end() && it->second.state == LoadState::Ready;
}

bool ScriptedAdsSdk::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(AdFormat::Interstitial, adUnitId);
}

bool ScriptedAdsSdk::IsRewardedReady(const std::string& adUnitId) const {
    return IsReady(AdFormat::Rewarded, adUnitId);
}

AdsCallResult ScriptedAdsSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Record("ShowInterstitial", adUnitId);
    return Show(AdFormat::Interstitial, adUnitId, placement);
}

AdsCallResult ScriptedAdsSdk::ShowRewarded(const std::string& adUnitId, const std::string& placement) {
    Record("ShowRewarded", adUnitId);
    return Show(AdFormat::Rewarded, adUnitId, placement);
}

void ScriptedAdsSdk::PostDisplayFailed(AdInfo info, AdError error) {
    AdFormatEvents& events = EventsOf(info.format);
    Post([&events, info = std::move(info), error = std::move(error)] { events.OnDisplayFailed.Invoke(info, error); });
}

void ScriptedAdsSdk::PostHidden(AdInfo info) {
    AdFormatEvents& events = EventsOf(info.format);
    Post([&events, info = std::move(info)] { events.OnHidden.Invoke(info); });
}

// An error result means that no notification will follow. A show that fails later still returns ok
// with its showId, and the failure arrives through OnDisplayFailed.
AdsCallResult ScriptedAdsSdk::Show(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    if (!initialized_) return AdsCallResult::Error("SDK is not initialized");
    // Counted before the readiness checks, so each failure notification carries an id of its own.
    const uint64_t showId = ++nextShowId_;
    auto it = units_.find({static_cast<int>(format), adUnitId});
    if (it == units_.end() || it->second.state != LoadState::Ready) {
        // With nothing loaded there is no script to describe the failure, so the default fills the
        // info and the queued scripts stay untouched.
        AdScript none = defaults_[Index(format)];
        PostDisplayFailed(InfoOf(format, adUnitId, none, placement, showId), {-24, "Advertisement is not ready"});
        return AdsCallResult::Ok(showId);
    }
    Unit& unit = it->second;
    if (display_.active) {
        // The loaded advertisement stays loaded for a later show.
        PostDisplayFailed(InfoOf(format, adUnitId, unit.script, placement, showId),
                          {-25, "Another advertisement is showing"});
        return AdsCallResult::Ok(showId);
    }
    // The script must be moved out before the unit is reset. From here the load is spent whatever
    // the outcome, and the unit is Idle and needs a new load.
    AdScript script = std::move(unit.script);
    unit = Unit{};
    AdInfo info = InfoOf(format, adUnitId, script, placement, showId);
    switch (script.outcome) {
        // The id already drawn is dropped: the result carries showId 0 and nothing is queued,
        // though the loaded advertisement is used up.
        case AdOutcome::ShowCallError:
            return AdsCallResult::Error("Show call refused");
        case AdOutcome::DisplayFailure:
            PostDisplayFailed(info, script.displayError);
            return AdsCallResult::Ok(showId);
        // Two notifications with the same showId, first the failure and then the hidden one, so a
        // listener that counts both as an end would finish twice.
        case AdOutcome::FailTwice:
            PostDisplayFailed(info, script.displayError);
            PostHidden(info);
            return AdsCallResult::Ok(showId);
        // The remaining outcomes differ only once the countdown ends, so they all go on screen
        // first.
        default:
            break;
    }
    // Replacing the whole struct clears the elapsed time, the countdown flag and the reward flag
    // of the previous show.
    display_ = Display{true, showId, format, adUnitId, placement, std::move(script), 0, 0, false, false};
    display_.secondsLeft = display_.script.showSeconds;
    AdFormatEvents& events = EventsOf(format);
    Post([&events, info] { events.OnDisplayed.Invoke(info); });
    // Revenue is queued at the start of the show, after OnDisplayed, so closing early does not
    // take it back.
    Post([&events, info] { events.OnRevenuePaid.Invoke(info); });
    return AdsCallResult::Ok(showId);
}

void ScriptedAdsSdk::PostReward() {
    // An interstitial whose script says Complete ends here without a reward.
    if (display_.format != AdFormat::Rewarded) return;
    display_.rewardGranted = true;
    AdInfo info = DisplayInfo();
    AdReward reward = display_.script.reward;
    Post([this, info, reward] { rewarded.OnRewardReceived.Invoke(info, reward); });
}

// Queues OnHidden and frees the screen at once, so another show can start before the handlers have
// heard of the close.
void ScriptedAdsSdk::CloseDisplay() {
    PostHidden(DisplayInfo());
    display_.active = false;
}

void ScriptedAdsSdk::EndCountdown() {
    // Stops Advance from counting further, so the countdown ends once per show even if the
    // advertisement stays open.
    display_.countdownDone = true;
    display_.secondsLeft = 0;
    switch (display_.script.outcome) {
        case AdOutcome::Complete:
            // The reward is queued before OnHidden here; CloseThenReward below reverses the two,
            // for listeners that must cope with a late reward.
            PostReward();
            // With waitForClose the advertisement stays active after the reward until PressClose,
            // and blocks other shows meanwhile.
            if (!display_.script.waitForClose) CloseDisplay();
            break;
        case AdOutcome::CloseWithoutReward:
            CloseDisplay();
            break;
        case AdOutcome::CloseThenReward:
            // The closed advertisement's details stay in display_ until the next show.
            CloseDisplay();
            PostReward();
            break;
        default:
            CloseDisplay();
            break;
    }
}

bool ScriptedAdsSdk::CanClose() const {
    if (!display_.active) return false;
    if (display_.countdownDone) return true;
    const double after = display_.script.closableAfter;
    // With closableAfter 3, closing is refused at 2.5 elapsed seconds and allowed at 3. A negative
    // value allows it only after the countdown. The epsilon absorbs rounding from summed frame
    // times.
    return after >= 0 && display_.elapsed + kTimeEpsilon >= after;
}

bool ScriptedAdsSdk::PressClose() {
    Record("PressClose");
    if (!CanClose()) return false;
    // Closed before the countdown ended: the reward was never granted and never will be.
    CloseDisplay();
    return true;
}

void ScriptedAdsSdk::Click() {
    if (!display_.active) return;
    AdFormatEvents& events = EventsOf(display_.format);
    AdInfo info = DisplayInfo();
    Post([&events, info] { events.OnClicked.Invoke(info); });
}

AdsDisplayState ScriptedAdsSdk::displayState() const {
    AdsDisplayState s;
    // With nothing active the default state is returned, although display_ still holds the last
    // show's details.
    if (!display_.active) return s;
    s.showing = true;
    s.format = display_.format;
    s.networkName = display_.script.networkName;
    s.duration = display_.script.showSeconds;
    s.secondsLeft = display_.secondsLeft;
    s.canClose = CanClose();
    s.rewardGranted = display_.rewardGranted;
    return s;
}

// ---------------------------------------------------------------- banners

void ScriptedAdsSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    Record("CreateBanner", adUnitId);
    if (!initialized_ || adUnitId.empty()) {
        AdError error{-1, initialized_ ? "Ad unit id is empty" : "SDK is not initialized"};
        Post([this, adUnitId, error] { banner.OnLoadFailed.Invoke(adUnitId, error); });
        return;
    }
    Banner b;
    b.view.position = position;
    b.view.visible = true;  // a new banner shows until it is hidden
    b.script = NextScript(AdFormat::Banner);
    b.loading = true;
    b.timer = b.script.loadLatency;
    // An existing banner with this id is replaced, along with its pending load, its visibility and
    // its background.
    banners_[adUnitId] = std::move(b);
}

void ScriptedAdsSdk::PostBannerRevenue(const std::string& adUnitId, const Banner& b) {
    AdInfo info = InfoOf(AdFormat::Banner, adUnitId, b.script);
    Post([this, info] { banner.OnRevenuePaid.Invoke(info); });
}

void ScriptedAdsSdk::ShowBanner(const std::string& adUnitId) {
    Record("ShowBanner", adUnitId);
    auto it = banners_.find(adUnitId);
    // Showing a visible banner again does nothing, so repeated calls do not count extra
    // impressions.
    if (it == banners_.end() || it->second.view.visible) return;
    it->second.view.visible = true;
    // An impression each time a loaded banner comes into view.
    if (it->second.view.loaded) PostBannerRevenue(adUnitId, it->second);
}

void ScriptedAdsSdk::HideBanner(const std::string& adUnitId) {
    Record("HideBanner", adUnitId);
    auto it = banners_.find(adUnitId);
    // Hiding does not stop a load; a banner that finishes while hidden posts OnLoaded without
    // revenue.
    if (it != banners_.end()) it->second.view.visible = false;
}

void ScriptedAdsSdk::SetBannerPosition(const std::string& adUnitId, BannerPosition position) {
    Record("SetBannerPosition", adUnitId);
    auto it = banners_.find(adUnitId);
    if (it != banners_.end()) it->second.view.position = position;
}

void ScriptedAdsSdk::SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) {
    Record("SetBannerBackgroundColor", adUnitId);
    auto it = banners_.find(adUnitId);
    if (it != banners_.end()) it->second.view.background = color;
}

void ScriptedAdsSdk::DestroyBanner(const std::string& adUnitId) {
    Record("DestroyBanner", adUnitId);
    banners_.erase(adUnitId);
}

std::vector<BannerView> ScriptedAdsSdk::bannerViews() const {
    std::vector<BannerView> out;
    out.reserve(banners_.size());
    for (const auto& [id, b] : banners_) out.push_back(b.view);
    return out;
}

void ScriptedAdsSdk::ShowMediationDebugger() {
    Record("ShowMediationDebugger");
    debuggerOpen_ = true;
}

// ---------------------------------------------------------------- the clock

void ScriptedAdsSdk::AdvanceLoads(double dt) {
    // The loop only queues notifications. A handler that asks for another load runs later, so it
    // cannot change units_ during the iteration.
    for (auto& [key, unit] : units_) {
        if (unit.state != LoadState::Loading) continue;
        unit.timer -= dt;
        // With a latency of 0.5 and steps of 0.2 the timer goes 0.3, 0.1, -0.1, so the load ends
        // on the third step. A zero latency still waits for the next Advance.
        if (unit.timer > kTimeEpsilon) continue;
        AdFormat format = static_cast<AdFormat>(key.first);
        AdFormatEvents& events = EventsOf(format);
        if (unit.script.fill) {
            unit.state = LoadState::Ready;
            AdInfo info = InfoOf(format, key.second, unit.script);
            Post([&events, info] { events.OnLoaded.Invoke(info); });
        } else {
            // Back to Idle, so the unit can be requested again and will take the next script.
            unit.state = LoadState::Idle;
            std::string id = key.second;
            AdError error = unit.script.loadError;
            Post([&events, id, error] { events.OnLoadFailed.Invoke(id, error); });
        }
    }
}

void ScriptedAdsSdk::AdvanceBanners(double dt) {
    for (auto& [id, b] : banners_) {
        if (!b.loading) continue;
        b.timer -= dt;
        if (b.timer > kTimeEpsilon) continue;
        // Cleared on failure too. The banner then stays in the map unloaded, and only a new
        // CreateBanner starts another load.
        b.loading = false;
        if (b.script.fill) {
            b.view.loaded = true;
            AdInfo info = InfoOf(AdFormat::Banner, id, b.script);
            Post([this, info] { banner.OnLoaded.Invoke(info); });
            if (b.view.visible) PostBannerRevenue(id, b);
        } else {
            std::string unitId = id;
            AdError error = b.script.loadError;
            Post([this, unitId, error] { banner.OnLoadFailed.Invoke(unitId, error); });
        }
    }
}

void ScriptedAdsSdk::Advance(double realSeconds) {
    // Negative time counts as zero, so timers never run backwards; a zero step still completes
    // whatever is already due.
    const double dt = realSeconds > 0 ? realSeconds : 0;
    if (initializing_) {
        initTimer_ -= dt;
        if (initTimer_ <= kTimeEpsilon) {
            initializing_ = false;
            initialized_ = true;
            Post([this] { OnInitialized.Invoke(); });
        }
    }
    AdvanceLoads(dt);
    AdvanceBanners(dt);
    if (display_.active && !display_.countdownDone) {
        display_.elapsed += dt;
        display_.secondsLeft -= dt;
        // A step may overshoot: with 5 seconds and steps of 2 the rest goes 3, 1, -1, and
        // EndCountdown sets it to 0. Time past the end is not carried over.
        if (display_.secondsLeft <= kTimeEpsilon) EndCountdown();
    }
}

}  // namespace sky
