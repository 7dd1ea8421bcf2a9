#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ray.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTexture.h"

namespace sky {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A rectangle in viewport units (0..1, origin bottom left) or in pixels.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

// A view into the world. It looks along the object's +Z with +Y up. Screen points
// are pixels from the bottom-left corner of the screen with z the distance in front
// of the camera; viewport points are the same in 0..1 of the camera's rect.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    // A portrait screen would narrow a fixed vertical angle to a slit sideways; at least this
    // much is kept across (degrees; 0 keeps the vertical angle on every screen).
    float minHorizontalFieldOfView = 0;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height, world units
    Color backgroundColor = Color(0.19f, 0.3f, 0.47f);
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    ViewportRect rect;
    float depth = 0;  // cameras draw in ascending depth
    // Set: the camera draws into this picture (its rect in the picture's pixels) and
    // not on the screen; a RawImage shows it. Such cameras draw before the screen's.
    std::shared_ptr<RenderTexture> targetTexture;

    // The first active camera tagged "MainCamera" in the current world, or null.
    static Camera* main();
    // The screen (window drawable) size in pixels, set by the app; 1280x720 until then.
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();

    // In the target texture's pixels when there is one, else the screen's.
    ViewportRect pixelRect() const;
    float aspect() const;
    // The vertical angle drawn on this screen: fieldOfView, widened so the horizontal angle
    // is at least minHorizontalFieldOfView (capped below 180).
    float effectiveFieldOfView() const;

    Mat4 worldToCameraMatrix() const;  // left-handed view
    // Left-handed projection to clip space with depth in -1..1.
    Mat4 projectionMatrix() const;

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    // From the near plane through the point.
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec3& screen) const;
    Ray ScreenPointToRay(const Vec2& screen) const { return ScreenPointToRay(Vec3(screen, 0)); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry::List<Camera>;
    int renderSlot_ = -1;
    uint64_t enableSerial_ = 0;
};

}  // namespace sky
