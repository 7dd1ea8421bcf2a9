/*
 * Each Update turns the main camera's world height into a fraction between startHeight and
 * endHeight and blends the two colours by it; without a main camera nothing happens.
 */
#include "ambience/BackgroundColorChanger.h"

#include "ambience/SkyHeight.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace sky {

Color BackgroundColorChanger::ColorAt(float height) const {
    return Color::Lerp(groundColor, spaceColor, SkyHeightFraction(height, startHeight, endHeight));
}

void BackgroundColorChanger::Update() {
    Camera* cam = Camera::main();
    if (!cam) return;
    cam->backgroundColor = ColorAt(cam->transform().position().y);
}

}  // namespace sky
