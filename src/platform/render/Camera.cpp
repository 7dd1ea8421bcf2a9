/*
 * Turns a camera's pose and lens settings into view and projection matrices, and converts points
 * and rays between world, viewport and screen. Viewport space is the hub: screen conversions only
 * add or remove the pixel rect, then use the viewport ones. The matrices and the point conversions
 * share aspect() and effectiveFieldOfView(), so a change there moves the drawn picture and picking
 * together. The screen size and the enable counter are shared by all cameras; enabling a camera
 * registers it with its world and gives it the serial by which main() chooses.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace sky {
namespace {
int g_screenWidth = 1280;
int g_screenHeight = 720;
uint64_t g_enableSerial = 0;
}  // namespace

Camera* Camera::main() {
    World* w = World::Current();
    RenderRegistry* r = w ? RenderRegistry::Of(*w) : nullptr;
    if (!r) return nullptr;
    Camera* best = nullptr;
    for (const auto& ref : r->cameras.items()) {
        Camera* c = ref.Get();
        if (!c || !c->gameObject().CompareTag("MainCamera")) continue;
        // The camera enabled first wins, whatever the registry's order after removals.
        if (!best || c->enableSerial_ < best->enableSerial_) best = c;
    }
    return best;
}

void Camera::SetScreenSize(int width, int height) {
    // At least 1 pixel each way, so a window of zero size cannot give a full rect zero height.
    g_screenWidth = std::max(1, width);
    g_screenHeight = std::max(1, height);
}
int Camera::screenWidth() { return g_screenWidth; }
int Camera::screenHeight() { return g_screenHeight; }

ViewportRect Camera::pixelRect() const {
    auto w = static_cast<float>(g_screenWidth), h = static_cast<float>(g_screenHeight);
    if (const RenderTexture* t = targetTexture.get()) {
        w = static_cast<float>(t->width());
        h = static_cast<float>(t->height());
    }
    // The rect is a fraction of the target: {0.5, 0, 0.5, 1} on 1280x720 gives {640, 0, 640, 720}.
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    ViewportRect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

float Camera::effectiveFieldOfView() const {
    if (minHorizontalFieldOfView <= 0) return fieldOfView;
    const float a = aspect();
    // Capped before halving, so the tangent is taken at 85 degrees at most and stays finite.
    const float horizontal = std::min(minHorizontalFieldOfView, 170.0f) * 0.5f * math::kDeg2Rad;
    // Tangents, not angles, scale with the aspect. For 60 degrees across at aspect 0.5, tan 30 =
    // 0.577 doubles to 1.155, which needs about 98 degrees vertically; at 16:9 it needs only 36,
    // so a fieldOfView of 60 stands.
    const float needed = 2.0f * std::atan(std::tan(horizontal) / a) / math::kDeg2Rad;
    return std::min(std::max(fieldOfView, needed), 170.0f);
}

Mat4 Camera::worldToCameraMatrix() const {
    Vec3 eye = transform().position();
    Quat q = transform().rotation();
    return glm::lookAtLH(eye, eye + q * Vec3(0, 0, 1), q * Vec3(0, 1, 0));
}

Mat4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic) {
        float h = orthographicSize;
        return glm::orthoLH_NO(-h * a, h * a, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(effectiveFieldOfView() * math::kDeg2Rad, a, nearClipPlane, farClipPlane);
}

// The view's half extents at one unit in front of the camera (perspective) or overall (orthographic).
static Vec2 HalfExtents(const Camera& c) {
    float a = c.aspect();
    if (c.orthographic) return {c.orthographicSize * a, c.orthographicSize};
    float t = std::tan(c.effectiveFieldOfView() * 0.5f * math::kDeg2Rad);
    return {t * a, t};
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    // The point is scaled by HalfExtents instead of the projection matrix, so the returned z is
    // the distance in front of the camera, not clip depth. With a 90 degree view and aspect 1,
    // view point (1, 0, 2) becomes (0.75, 0.5, 2).
    Vec3 v = Vec3(worldToCameraMatrix() * Vec4(world, 1));
    Vec2 e = HalfExtents(*this);
    Vec2 ndc;
    if (orthographic) {
        ndc = Vec2(v.x, v.y) / e;
    } else {
        // Keeps the division finite on the camera's own plane while preserving the sign. Behind
        // the camera z is negative and x and y come out mirrored, so callers must check z before
        // using them.
        float z = std::fabs(v.z) < 1e-7f ? (v.z < 0 ? -1e-7f : 1e-7f) : v.z;
        ndc = Vec2(v.x, v.y) / (e * z);
    }
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& vp) const {
    Vec2 e = HalfExtents(*this);
    Vec2 ndc(vp.x * 2.0f - 1.0f, vp.y * 2.0f - 1.0f);
    // Undoes WorldToViewportPoint: in perspective the extents grow with vp.z, so (0.75, 0.5, 2)
    // returns to local (1, 0, 2), and z = 0 gives the camera's position for every x and y.
    Vec3 local = orthographic ? Vec3(ndc * e, vp.z) : Vec3(ndc * e * vp.z, vp.z);
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    ViewportRect p = pixelRect();
    // A rect without width or height maps to 0 on that axis instead of dividing by zero.
    return {p.width > 0 ? (s.x - p.x) / p.width : 0, p.height > 0 ? (s.y - p.y) / p.height : 0, s.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& vp) const {
    ViewportRect p = pixelRect();
    return {p.x + vp.x * p.width, p.y + vp.y * p.height, vp.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vec3& vp) const {
    Vec3 nearPoint = ViewportToWorldPoint(Vec3(vp.x, vp.y, nearClipPlane));
    // Orthographic rays are parallel; only their origins differ across the view.
    if (orthographic) return Ray(nearPoint, transform().forward());
    // Two points at the same viewport position, one unit of depth apart, give the direction; the
    // far plane plays no part.
    Vec3 farPoint = ViewportToWorldPoint(Vec3(vp.x, vp.y, nearClipPlane + 1.0f));
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vec3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

void Camera::OnEnable() {
    // Re-enabling takes a new, higher serial, so a camera switched off and on falls behind those
    // that stayed enabled.
    enableSerial_ = ++g_enableSerial;
    if (auto* r = RenderRegistry::Of(world())) r->cameras.Add(this);
}

void Camera::OnDisable() {
    if (auto* r = RenderRegistry::Of(world())) r->cameras.Remove(this);
}

}  // namespace sky
