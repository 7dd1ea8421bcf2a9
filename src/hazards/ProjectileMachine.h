#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace sky {

class Transform;

enum class FireMode { Continuous = 0, Burst = 1 };

// What a gun and a bomb machine share: a fire point that may sweep left-right and
// up-down, and shots in a steady stream or in bursts with a pause after each. Every
// time here is game time, so a paused game holds the machines too.
class ProjectileMachine : public Component {
public:
    Template bulletPrefab;       // carries a BulletController
    Ref<Transform> firePoint;    // where shots appear; they fly along its forward
    float bulletSpeed = 10;      // units/s
    FireMode fireMode = FireMode::Continuous;
    float fireRate = 1;          // shots/s
    int burstCount = 3;          // shots per burst
    float burstDelay = 1;        // s of pause after a burst
    float maxDistance = 20;      // units from the start before a shot is removed
    float bulletGravity = 9.8f;  // units/s²
    float dragFactor = 0.05f;    // 1/s
    bool enableRotation = false;
    float maxRightAngle = 30;    // degrees of yaw
    float maxLeftAngle = 30;
    float maxUpAngle = 15;       // degrees of pitch
    float maxDownAngle = 15;
    float rotationSpeed = 10;    // degrees/s, yaw and pitch alike

    // ---- run-time state
    double nextFireTime = 0;
    int currentBurstCount = 0;
    bool isBurstPaused = false;
    double burstPauseEndTime = 0;
    bool isRotatingRight = true;
    bool isRotatingUp = true;
    Quat initialRotation{1, 0, 0, 0};
    Vec3 currentRotationAngles{0};  // pitch (x), yaw (y)
    int shotsFired = 0;             // every shot since the start, for the dump and tests

    void Start() override;
    void Update() override;
    void Inspect(PropertyVisitor& v) override;

protected:
    virtual const char* LogPrefix() const = 0;
    // A bomb machine holds its fire while switched off; the sweep runs regardless.
    virtual bool IsFiring() const { return true; }
    void ResetBurst();

private:
    void Sweep(float dt);
    void FireStep(double now);
    void Fire();

    bool loggedMissing_ = false;
};

}  // namespace sky
