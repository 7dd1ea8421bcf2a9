#pragma once
#include <optional>
#include <string>

#include "platform/core/WorldSystem.h"

namespace sky {

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

// What the game may ask about the machine it runs on and the build it runs.
class Device : public WorldSystem {
public:
    explicit Device(bool mobile = false) : mobile_(mobile) {}

    // Touch controls and phone sensitivities; set by the app from its options.
    bool isMobile() const { return mobile_; }
    void SetMobile(bool mobile) { mobile_ = mobile; }

    // A desktop build assumes a local network; tests and the app may say otherwise.
    NetworkReachability reachability() const { return reachability_; }
    void SetReachability(NetworkReachability r) { reachability_ = r; }
    bool IsReachable() const { return reachability_ != NetworkReachability::NotReachable; }

    // The version of this build ("0.1.0"), from the project version.
    static std::string appVersion();
    // The operating system the build targets ("Linux", "Android", ...); a desktop
    // build run as a phone still names its own system.
    static std::string platformName();

    // Reloads the current scene at the end of this frame.
    void RequestSceneReload();

    // The wall clock in UTC, seconds since the epoch (with fractions). Tests and
    // scripts may hold it at a chosen moment; nullopt returns to the system clock.
    double utcNow() const;
    void SetUtcNow(std::optional<double> seconds) { fixedUtcNow_ = seconds; }

private:
    bool mobile_;
    std::optional<double> fixedUtcNow_;
    NetworkReachability reachability_ = NetworkReachability::ViaLocalArea;
};

const char* NetworkReachabilityName(NetworkReachability r);

}  // namespace sky
