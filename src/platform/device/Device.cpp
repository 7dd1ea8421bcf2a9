/*
 * Answers questions about the build, the platform and the clock, and passes scene reload requests
 * on to the world this system was added to.
 */
#include "platform/device/Device.h"

#include <chrono>

#include "platform/core/Log.h"
#include "platform/core/Version.h"
#include "platform/core/World.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace sky {

std::string Device::appVersion() { return SKY_APP_VERSION; }

// Android is tested before Linux because its compilers define __linux__ too.
std::string Device::platformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return "iOS";
#else
    return "macOS";
#endif
#elif defined(_WIN32)
    return "Windows";
#elif defined(__linux__)
    return "Linux";
#else
    return "Unknown";
#endif
}

void Device::RequestSceneReload() {
    if (!world) {
        Log::Error("Device: нет мира, перезагрузка сцены невозможна");
        return;
    }
    world->RequestReloadScene();
}

double Device::utcNow() const {
    // Tests for presence, not value, so a clock held at 0 still counts as held.
    if (fixedUtcNow_) return *fixedUtcNow_;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

const char* NetworkReachabilityName(NetworkReachability r) {
    switch (r) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ViaCarrier: return "ViaCarrier";
        case NetworkReachability::ViaLocalArea: return "ViaLocalArea";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "NotReachable";
}

}  // namespace sky
