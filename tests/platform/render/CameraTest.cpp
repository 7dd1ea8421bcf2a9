/*
 * Checks the camera's mapping between world, viewport and screen in both directions, and that its
 * rays and matrices agree with that mapping. Cameras are made through the fixture, while the
 * screen size is static state shared by all of them. Later tests cover the aspect ratio, the
 * widened angle on narrow screens and which camera counts as the main one.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace sky {
namespace {

class CameraTest : public ::testing::Test {
protected:
    // The screen size outlives a test's world, so it is reset both before and after. Otherwise the
    // 1280x720 pixel values below would depend on which test ran earlier.
    void SetUp() override { Camera::SetScreenSize(1280, 720); }
    void TearDown() override { Camera::SetScreenSize(1280, 720); }
    Camera* Make(const Vec3& pos, const Vec3& euler, bool ortho = false) {
        GameObject* g = w->CreateObject("Cam");
        auto* c = g->AddComponent<Camera>();
        c->orthographic = ortho;
        c->orthographicSize = 8;
        g->transform().SetPosition(pos);
        g->transform().SetEulerAngles(euler);
        return c;
    }
    test::TestWorld w;
};

// Compares by distance, so the tolerance bounds the error of all three components together.
void ExpectNear(const Vec3& a, const Vec3& b, float tol, const char* what) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, tol) << what << " (" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                                 << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST_F(CameraTest, ScreenAxesFollowTheLeftHandedConvention) {
    Camera* c = Make({0, 0, 0}, {0, 0, 0});
    // Half of 1280x720 is (640, 360), and z is the distance ahead of the camera in world units,
    // not a normalised depth.
    Vec3 centre = c->WorldToScreenPoint({0, 0, 10});
    ExpectNear(centre, {640, 360, 10}, 1e-3f, "centre");
    EXPECT_GT(c->WorldToScreenPoint({1, 0, 10}).x, 640.0f);   // +X is right
    EXPECT_GT(c->WorldToScreenPoint({0, 1, 10}).y, 360.0f);   // +Y is up, origin bottom left
    EXPECT_LT(c->WorldToScreenPoint({0, 0, -5}).z, 0.0f);     // behind
    // The top edge of a 60 degree view at 10 m is 10 * tan(30) up.
    EXPECT_NEAR(c->WorldToScreenPoint({0, 10 * std::tan(30 * math::kDeg2Rad), 10}).y, 720.0f, 1e-2f);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    struct Case {
        Vec3 pos, euler;
        bool ortho;
        ViewportRect rect;
    };
    // The last rect covers x from 640 to 1280 and y from 180 to 540, so screen points such as (0,
    // 0) lie outside it. They must survive the round trip too.
    const Case cases[] = {
        {{0, 5, -10}, {20, 0, 0}, false, {}},
        {{30, 80, 12}, {35, 210, 5}, false, {}},
        {{-4, 2, 7}, {0, 90, 0}, true, {}},
        {{1, 1, 1}, {-10, 45, 0}, false, {0.5f, 0.25f, 0.5f, 0.5f}},
    };
    const Vec3 screens[] = {{640, 360, 5}, {0, 0, 1}, {1279, 719, 250}, {100, 600, 42}};
    for (const auto& cs : cases) {
        Camera* c = Make(cs.pos, cs.euler, cs.ortho);
        c->rect = cs.rect;
        for (const auto& s : screens) {
            Vec3 world = c->ScreenToWorldPoint(s);
            ExpectNear(c->WorldToScreenPoint(world), s, 1e-2f, "screen -> world -> screen");
            // The ray through that pixel passes through that world point.
            Ray ray = c->ScreenPointToRay(s);
            // Length of the offset along the ray; this is a distance only because the direction
            // has unit length.
            float along = glm::dot(world - ray.origin, ray.direction);
            // A small error in direction grows with distance, so the tolerance does as well: 0.002
            // at depth 1, 0.5 at depth 250.
            ExpectNear(ray.GetPoint(along), world, 2e-3f * std::max(1.0f, s.z), "ray through the pixel");
            EXPECT_GT(along, 0.0f);
        }
        w->Destroy(&c->gameObject());
        w.Step();
    }
}

TEST_F(CameraTest, RayFromTheCentreStartsOnTheNearPlaneAlongForward) {
    Camera* c = Make({3, 4, 5}, {30, 60, 0});
    Ray r = c->ScreenPointToRay(Vec2(640, 360));
    ExpectNear(r.direction, c->transform().forward(), 1e-5f, "direction");
    ExpectNear(r.origin, c->transform().position() + c->transform().forward() * c->nearClipPlane, 1e-4f, "origin");
    // Depth is counted from the camera's position, not from the near plane where the ray above
    // starts, so 20 means exactly 20 along forward.
    ExpectNear(c->ViewportToWorldPoint({0.5f, 0.5f, 20}), c->transform().position() + c->transform().forward() * 20.0f,
               1e-3f, "viewport centre");
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithViewportPoints) {
    // The renderer draws with these matrices; a point must land where the camera says.
    for (bool ortho : {false, true}) {
        Camera* c = Make({2, 10, -20}, {15, 10, 0}, ortho);
        const Vec3 points[] = {{0, 0, 0}, {5, 12, 30}, {-8, 3, 4}};
        for (const auto& p : points) {
            Vec4 clip = c->projectionMatrix() * c->worldToCameraMatrix() * Vec4(p, 1);
            // After the division by w, x and y run from -1 to 1. Halving and adding 0.5 gives the
            // viewport's 0 to 1. The z checks below confirm that the point lies between the clip
            // planes.
            Vec3 ndc = Vec3(clip) / clip.w;
            Vec3 vp = c->WorldToViewportPoint(p);
            EXPECT_NEAR(ndc.x * 0.5f + 0.5f, vp.x, 1e-4f);
            EXPECT_NEAR(ndc.y * 0.5f + 0.5f, vp.y, 1e-4f);
            EXPECT_GT(ndc.z, -1.0f);
            EXPECT_LT(ndc.z, 1.0f);
        }
    }
}

TEST_F(CameraTest, AspectFollowsTheScreenAndRect) {
    Camera* c = Make({0, 0, 0}, {0, 0, 0});
    Camera::SetScreenSize(1000, 500);
    EXPECT_FLOAT_EQ(c->aspect(), 2.0f);
    // Half of 1000 pixels is 500, and 500 / 500 = 1, so the rect's share counts and not just the
    // screen.
    c->rect = {0, 0, 0.5f, 1};
    EXPECT_FLOAT_EQ(c->aspect(), 1.0f);
    Camera::SetScreenSize(0, -3);  // nonsense is clamped, never a division by zero
    EXPECT_EQ(Camera::screenWidth(), 1);
    EXPECT_EQ(Camera::screenHeight(), 1);
}

TEST_F(CameraTest, APortraitScreenWidensTheVerticalAngleToKeepTheHorizontalOne) {
    struct Case {
        int width, height;
        float minHorizontal;
        float expectedVertical;
    };
    // For 1080x2400 the aspect is 0.45: tan 30 / 0.45 = 1.283, whose arctangent is 52.07 degrees,
    // doubled 104.13. At 1280x720 a vertical 60 already gives about 91.5 across, so nothing is
    // widened.
    const Case cases[] = {
        {1280, 720, 60, 60},          // landscape is wide enough already
        {1080, 2400, 0, 60},          // off: the vertical angle stays
        {1080, 2400, 60, 104.1327f},  // 2 atan(tan 30 / 0.45)
        {1000, 1000, 90, 90},
        {100, 10000, 179, 170},       // capped short of a straight angle
    };
    Camera* cam = Make({0, 0, 0}, {0, 0, 0});
    for (const Case& c : cases) {
        Camera::SetScreenSize(c.width, c.height);
        cam->minHorizontalFieldOfView = c.minHorizontal;
        EXPECT_NEAR(cam->effectiveFieldOfView(), c.expectedVertical, 1e-3f) << c.width << "x" << c.height;
        // What the projection draws and what screen points map to agree.
        Vec3 edge = cam->ViewportToWorldPoint(Vec3(1, 0.5f, 10));
        // Undoing the camera's position and rotation leaves the right edge's midpoint in camera
        // space, where x / z is the tangent of half the horizontal angle.
        Vec3 local = glm::inverse(cam->transform().rotation()) * (edge - cam->transform().position());
        const float across = 2 * std::atan(local.x / local.z) / math::kDeg2Rad;
        // With 0 no minimum applies, and at the 170 degree cap it cannot be reached: with aspect
        // 0.01 the view is only about 13 degrees across.
        if (c.minHorizontal > 0 && c.expectedVertical < 170) {
            EXPECT_GE(across, std::min(c.minHorizontal, 170.0f) - 1e-2f);
        }
    }
}

TEST_F(CameraTest, MainIsTheFirstActiveCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = Make({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = Make({0, 0, 0}, {0, 0, 0});
    a->gameObject().tag = "MainCamera";
    Camera* b = Make({0, 0, 0}, {0, 0, 0});
    b->gameObject().tag = "MainCamera";
    // Both tagged cameras are active, so the one created first wins. The untagged one, older
    // still, is passed over.
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    b->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The answer follows the present state: once enabled again, the camera is found without being
    // tagged anew.
    a->SetEnabled(true);
    EXPECT_EQ(Camera::main(), a);
    (void)other;
}

}  // namespace
}  // namespace sky
