#pragma once
#include <memory>

#include "app/AppOptions.h"
#include "app/autoplay/AutoplayHost.h"

namespace sky {

// The default city as the app builds it, without a window or sound: the autoplayer's
// host in the windowless runner, in skyhop --autoplay and in tests. options.dataDir
// must be set (a relaunch starts on the same directory). The device's wall clock is
// simulated: it starts at options.utcStart (the real time when unset) and advances with
// the frames, across relaunches; the data directory's creation time is held at
// options.dataDirCreated (the real one when unset); the saves asked for in a frame are on
// disk when the frame ends. So a run depends on nothing outside it.
class HeadlessCity : public AutoplayHost {
public:
    explicit HeadlessCity(AppOptions options);
    ~HeadlessCity() override;

    World& world() override { return *world_; }
    void AdvanceFrame() override;
    double frameDt() const override { return dt_; }
    void Quit() override;
    void Launch() override;
    double clockStart() const override { return clockStart_; }
    std::optional<int64_t> dataDirCreated() const override { return created_; }

private:

    AppOptions options_;
    double dt_;
    double clockStart_;
    double clock_;
    std::optional<int64_t> created_;
    std::unique_ptr<World> world_;
};

}  // namespace sky
