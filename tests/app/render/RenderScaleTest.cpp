#include "app/render/SceneTarget.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

struct ScaleCase {
    bool software;
    int width, height;
    float scale;
};

TEST(RenderScaleTest, ASoftwareRasteriserKeepsThe3DPassToItsPixelBudget) {
    const ScaleCase cases[] = {
        {false, 1920, 1080, 1.0f},  // a GPU draws everything at full size
        {false, 2400, 1080, 1.0f},
        {true, 915, 412, 1.0f},     // a phone-sized window is under the budget
        {true, 960, 540, 1.0f},
        {true, 1280, 720, 0.75f},
        {true, 1920, 1080, 0.5f},
        {true, 3840, 2160, 0.5f},   // never below half the size
    };
    for (const ScaleCase& c : cases)
        EXPECT_NEAR(RenderScaleFor(c.software, c.width, c.height), c.scale, 1e-4f)
            << c.width << "x" << c.height << (c.software ? " software" : " GPU");
}

}  // namespace
}  // namespace sky
