#pragma once
#include <memory>

#include "app/AppOptions.h"
#include "app/autoplay/AutoplayHost.h"

namespace sky {

// The default city as the app builds it, without a window or sound: the autoplayer's
// host in the windowless runner, in skyhop --autoplay and in tests. options.dataDir
// must be set (a relaunch starts on the same directory).
class HeadlessCity : public AutoplayHost {
public:
    explicit HeadlessCity(AppOptions options);
    ~HeadlessCity() override;

    World& world() override { return *world_; }
    void AdvanceFrame() override;
    double frameDt() const override { return dt_; }
    void Quit() override;
    void Launch() override;

private:

    AppOptions options_;
    double dt_;
    std::unique_ptr<World> world_;
};

}  // namespace sky
