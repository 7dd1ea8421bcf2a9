/*
 * Checks the device facts that game code can ask for: form factor, network state, version and
 * platform. Some tests read the Device that the engine installs in a world, others build one on
 * its own or call its static functions. The last one follows a scene reload from the request to
 * the end of the frame.
 */
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/EngineSystems.h"
#include "platform/core/Version.h"
#include "support/TestWorld.h"

using sky::Device;
using sky::NetworkReachability;

TEST(Device, DesktopByDefaultOnALocalNetwork) {
    sky::test::TestWorld w;
    auto* device = w->GetSystem<Device>();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->isMobile());
    EXPECT_EQ(device->reachability(), NetworkReachability::ViaLocalArea);
    EXPECT_TRUE(device->IsReachable());
}

TEST(Device, MobileComesFromTheEngineOptions) {
    // Uses a bare World so the test can choose the engine options itself; mobile has to be set
    // before the systems are installed from them.
    sky::World world;
    sky::EngineOptions options;
    options.dataDir = (std::filesystem::temp_directory_path() / "skyhop-device-test").string();
    options.mobile = true;
    sky::InstallEngineSystems(world, options);
    ASSERT_NE(world.GetSystem<Device>(), nullptr);
    EXPECT_TRUE(world.GetSystem<Device>()->isMobile());
}

TEST(Device, ReachabilityCanBeSetForTests) {
    Device device;
    // Both kinds of connection count as reachable; only NotReachable does not.
    const std::pair<NetworkReachability, bool> cases[] = {
        {NetworkReachability::NotReachable, false},
        {NetworkReachability::ViaCarrier, true},
        {NetworkReachability::ViaLocalArea, true},
    };
    for (auto [r, reachable] : cases) {
        device.SetReachability(r);
        EXPECT_EQ(device.reachability(), r);
        EXPECT_EQ(device.IsReachable(), reachable) << sky::NetworkReachabilityName(r);
    }
}

TEST(Device, VersionComesFromTheBuild) {
    EXPECT_EQ(Device::appVersion(), SKY_APP_VERSION);
    // The whole string must be three numbers joined by dots, so a suffix would fail.
    EXPECT_TRUE(std::regex_match(Device::appVersion(), std::regex(R"(\d+\.\d+\.\d+)"))) << Device::appVersion();
    EXPECT_EQ(Device::platformName(), "Linux");
}

TEST(Device, RequestSceneReloadRebuildsTheSceneAtTheEndOfTheFrame) {
    sky::test::TestWorld w;
    int builds = 0;
    // The world keeps this callback and runs it again on a reload, which is what the counter
    // shows.
    w.Load([&](sky::World& world) {
        ++builds;
        world.CreateObject("Marker");
    });
    ASSERT_EQ(builds, 1);
    w->GetSystem<Device>()->RequestSceneReload();
    // The request is only noted here. The rebuild waits for the end of the frame, so code running
    // in that frame keeps its objects.
    EXPECT_EQ(builds, 1);
    w.Step();
    EXPECT_EQ(builds, 2);
    // One Marker, not two: the old scene is cleared when the new one is built.
    EXPECT_EQ(w->ObjectCount(), 1u);
}
