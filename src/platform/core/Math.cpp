/*
 * Implements colour parsing and blending, rotations, angle arithmetic and smoothing. Angles come
 * in and go out as degrees and turn into radians only around the trigonometry. The small helpers
 * carry the larger ones: DeltaAngle wraps through Repeat, LerpAngle builds on DeltaAngle, and the
 * rotation builders use SafeNormalize to catch zero-length input.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace sky {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Writes out only after every digit has parsed, so a failure leaves it untouched. "#FF8000" gives
// 1, 128/255 and 0, with alpha staying at its preset 1.
bool Color::FromHex(std::string_view hex, Color& out) {
    if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            char ch = hex[i * 2 + k];
            int d;
            if (ch >= '0' && ch <= '9') d = ch - '0';
            else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
            else return false;
            v = v * 16 + d;
        }
        c[i] = static_cast<float>(v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

namespace math {

Quat Euler(float xDeg, float yDeg, float zDeg) {
    Quat qx = glm::angleAxis(xDeg * kDeg2Rad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(yDeg * kDeg2Rad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(zDeg * kDeg2Rad, Vec3(0, 0, 1));
    // The rightmost factor acts first. EulerAngles takes apart exactly this order, so the two must
    // change together.
    return qy * qx * qz;
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360; this folds it back to 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vec3 EulerAngles(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    // Rotation matrix of q = Ry * Rx * Rz; m[col][row].
    glm::mat3 m = glm::mat3_cast(q);
    float sinX = -m[2][1];
    // Rounding can push the sine just past 1, where asin yields NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With pitch near 90 degrees up or down, Y and Z turn about the same axis and only their
        // combination is known, so Y takes it all: Euler(90, 30, 10) reads back as about (90, 20,
        // 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat AngleAxis(float deg, const Vec3& axis) { return glm::angleAxis(deg * kDeg2Rad, SafeNormalize(axis, Vec3(0, 1, 0))); }

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 z = SafeNormalize(forward);
    if (z == Vec3(0)) return Quat(1, 0, 0, 0);
    Vec3 x = glm::cross(up, z);
    // The cross product vanishes for parallel vectors and could not be normalised. Looking
    // straight up, the fallback gives right = (1, 0, 0).
    if (glm::length(x) < 1e-6f) {
        // Forward is parallel to up: pick any perpendicular right.
        x = glm::cross(std::fabs(z.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(0, 0, -1), z);
        if (glm::length(x) < 1e-6f) x = Vec3(1, 0, 0);
    }
    x = glm::normalize(x);
    // This operand order keeps the matrix a pure rotation, as quat_cast needs; the reverse would
    // mirror it.
    Vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = SafeNormalize(from), b = SafeNormalize(to);
    if (a == Vec3(0) || b == Vec3(0)) return Quat(1, 0, 0, 0);
    return glm::rotation(a, b);
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the absolute value picks the shorter turn; the cap keeps
    // acos defined.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDeg) {
    float angle = Angle(from, to);
    // Angle reports turns below about 0.16 degrees as 0, so this snaps to the target and avoids
    // dividing by zero.
    if (angle <= 0.0f) return to;
    float t = std::min(1.0f, maxDeg / angle);
    return glm::slerp(from, to, t);
}

float Angle(const Vec3& a, const Vec3& b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    float d = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(d) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float unsignedAngle = Angle(from, to);
    Vec3 c = glm::cross(from, to);
    // From +Z to +X about +Y gives +90, and the reverse -90. Opposite vectors have no cross
    // product and count as +180.
    float sign = glm::dot(axis, c) < 0 ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// floor rounds down, so negatives wrap upward: Repeat(-30, 360) is 330.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // PingPong(7, 5) wraps to 7 within 10, then gives 5 - 2 = 3.
    return length - std::fabs(t - length);
}
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Leaves the shorter way round: 10 to 350 is 340, hence -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}
// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// A damped spring step. The caller keeps velocity between calls, since each step reads and updates
// it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) for the decay over this step.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reached or passed the real target; it then lands there exactly with
    // velocity 0.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = deltaTime > 0 ? (out - original) / deltaTime : 0.0f;
    }
    return out;
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    Vec3 out;
    // Each axis is damped alone, so maxSpeed limits the axes separately, not the vector's length.
    for (int i = 0; i < 3; ++i) out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
    return out;
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    float len = glm::length(v);
    return len > maxLength && len > 0 ? v / len * maxLength : v;
}
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
    float sq = glm::dot(normal, normal);
    if (sq < 1e-12f) return v;
    // Dividing by the squared length means the normal need not be unit length.
    return v - normal * (glm::dot(v, normal) / sq);
}
Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback) {
    float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}
float Magnitude(const Vec3& v) { return glm::length(v); }

}  // namespace math
}  // namespace sky
