/*
 * Works out a canvas's scale and size, places its points in the world and registers it with the
 * UISystem while it is enabled. Sizes come from the uilayout helpers, with world-space canvases
 * taking a separate path. Bad scale settings fall back to 1 with a warning.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Inspect.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/text/Format.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UISystem.h"

namespace sky {

Vec2 Canvas::screenSize() const { return uilayout::ScreenSizeOf(gameObject()); }

float Canvas::scaleFactor() const {
    if (isWorldSpace()) return 1;  // laid out in its own units; the transform scales it
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        if (constantScaleFactor > 0) return constantScaleFactor;
        if (UISystem* ui = world().GetSystem<UISystem>())
            ui->WarnOnce("Canvas: масштаб " + text::Shortest(constantScaleFactor) + " у '" + gameObject().name +
                                   "' не больше нуля, беру 1");
        return 1;
    }
    Vec2 screen = screenSize();
    // Keeps zero and negative sizes away from the division and log2 below, which would give no
    // usable scale.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) {
        if (UISystem* ui = world().GetSystem<UISystem>())
            ui->WarnOnce("Canvas: неверное опорное разрешение " + text::Shortest(referenceResolution.x) + "x" +
                         text::Shortest(referenceResolution.y) + " или размер экрана " + text::Shortest(screen.x) +
                         "x" + text::Shortest(screen.y) + " у '" + gameObject().name + "', беру масштаб 1");
        return 1;
    }
    float m = math::Clamp01(matchWidthOrHeight);
    // Blending logarithms multiplies powers of the two ratios. A 3840x1080 screen against
    // 1920x1080 gives logW 1 and logH 0, so the scale is 2 at match 0, about 1.41 at 0.5 and 1 at
    // 1.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::canvasSize() const {
    if (isWorldSpace()) return uilayout::WorldCanvasFrame(*this).rect.size();
    return uilayout::RootFrame(*this).rect.size();
}

Vec3 Canvas::CanvasToWorld(Vec2 point, const Quat& viewRotation) const {
    const Transform& t = transform();
    // Absolute values keep a negative scale from mirroring the offset. At scale 0.01 the point
    // (100, 50) lands 1 unit along right and 0.5 along up.
    const Vec3 scale = glm::abs(t.lossyScale());
    const Vec3 right = faceCamera ? viewRotation * Vec3(1, 0, 0) : t.right();
    const Vec3 up = faceCamera ? viewRotation * Vec3(0, 1, 0) : t.up();
    return t.position() + right * (point.x * scale.x) + up * (point.y * scale.y);
}

bool Canvas::isRootCanvas() const {
    // The walk starts at the parent, so this canvas does not count itself.
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    if (UISystem* ui = world().GetSystem<UISystem>()) ui->RegisterCanvas(this);
}

void Canvas::OnDisable() {
    if (UISystem* ui = world().GetSystem<UISystem>()) ui->UnregisterCanvas(this);
}

void Canvas::Inspect(PropertyVisitor& v) {
    v("worldSpace", isWorldSpace());
    v("sortOrder", sortOrder);
    v("scaleFactor", scaleFactor());
    v("fitSafeArea", fitSafeArea);
    v("overrideSorting", overrideSorting);
}

}  // namespace sky
