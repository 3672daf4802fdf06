/*
 * Checks how a camera on a scene node maps between world, viewport and screen space, and which
 * layers it draws. The fixture gives it a 60 degree field of view and a 540 by 960 target, and the
 * tests then pose it and compare its answers with hand-worked trigonometry or send a point through
 * a mapping and back. Screen positions are in pixels from the top left with y down, and their z is
 * the depth along the view axis. Several expected numbers, such as the centre (270, 480), rest on
 * the fixture's pixel size.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/core/Scene.h"

namespace platform {
namespace {

// Compares component by component, so a failure shows which axis is off and, through the label, in
// which case.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraMaths : public ::testing::Test {
protected:
    Scene scene;
    Camera* cam = nullptr;

    void SetUp() override {
        Node* n = scene.CreateNode("Camera");
        cam = n->AddComponent<Camera>();
        cam->fieldOfView = 60.0f;
        cam->SetPixelSize(540, 960);
    }
    void Place(const glm::vec3& pos, const glm::vec3& euler) {
        cam->GetNode().SetPosition(pos);
        cam->GetNode().SetEulerAngles(euler);
    }
};

TEST_F(CameraMaths, ScreenIsPixelsFromTheTopLeftWithYDown) {
    Place({0, 0, 0}, {0, 0, 0});  // looking along +z, +x to the right, +y up
    struct Case {
        const char* name;
        glm::vec3 world;
        glm::vec3 screen;
    };
    // The field of view is the full vertical angle, so half of it, 30 degrees, spans the upper
    // half: at depth 10 the top edge is 10 * tan(30) = 5.77 up. The width follows from the pixel
    // shape: 5.77 * 540 / 960 = 3.25.
    float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
    float halfWidth = halfHeight * 540.0f / 960.0f;
    const Case cases[] = {
        {"ahead", {0, 0, 10}, {270, 480, 10}},
        {"top edge", {0, halfHeight, 10}, {270, 0, 10}},
        {"bottom edge", {0, -halfHeight, 10}, {270, 960, 10}},
        {"right edge", {halfWidth, 0, 10}, {540, 480, 10}},
        {"top-left corner", {-halfWidth, halfHeight, 10}, {0, 0, 10}},
        {"halfway right and down", {halfWidth * 0.5f, -halfHeight * 0.5f, 10}, {405, 720, 10}},
    };
    for (const auto& c : cases)
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-2f, c.name);
    // Viewport positions run from 0 to 1 from the same top left corner, so the bottom right is (1,
    // 1); z stays the depth.
    ExpectNear(cam->WorldToViewportPoint({halfWidth, -halfHeight, 10}), {1, 1, 10}, 1e-4f,
               "viewport");
}

TEST_F(CameraMaths, TurnedCameraStillPutsItsRightOnTheRight) {
    // Turned 90 degrees about y the camera looks along +x; its right is -z.
    Place({5, 1, 0}, {0, 90, 0});
    glm::vec3 ahead = cam->WorldToScreenPoint({15, 1, 0});
    glm::vec3 right = cam->WorldToScreenPoint({15, 1, -2});
    EXPECT_NEAR(ahead.x, 270.0f, 1e-2f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    EXPECT_GT(right.x, ahead.x);
    // The point is 2 above the camera's height, so it lands above the middle row, which means a
    // smaller y.
    EXPECT_LT(cam->WorldToScreenPoint({15, 3, 0}).y, 480.0f);
}

// The projection is kept between reads: whatever changed since (a moved parent, the lens, the
// pixel size), a read sees the camera as it is now.
TEST_F(CameraMaths, MappingFollowsEveryChangeSinceTheLastRead) {
    Node* rig = scene.CreateNode("Rig");
    cam->GetNode().SetParent(rig);
    Place({0, 0, 0}, {0, 0, 0});
    const glm::vec3 point(1.0f, 0.5f, 10.0f);
    // Works the viewport position out again from the two matrices. The y term is flipped because
    // clip space has y up and the viewport has it down.
    auto fresh = [&] {
        const glm::vec4 clip = cam->ProjectionMatrix() * cam->ViewMatrix() * glm::vec4(point, 1);
        return glm::vec2((clip.x / clip.w + 1.0f) * 0.5f, (1.0f - clip.y / clip.w) * 0.5f);
    };
    auto check = [&](const char* what) {
        const glm::vec3 v = cam->WorldToViewportPoint(point);
        EXPECT_NEAR(v.x, fresh().x, 1e-6f) << what;
        EXPECT_NEAR(v.y, fresh().y, 1e-6f) << what;
    };
    check("first read");
    // The camera's own local pose is untouched here; the change reaches it only through its
    // parent.
    rig->SetLocalPosition({2.0f, 0.0f, 0.0f});
    check("parent moved");
    rig->SetLocalEulerAngles({0.0f, 20.0f, 0.0f});
    check("parent turned");
    // This is a plain field, so no setter runs that could mark a kept projection as stale. The
    // read itself has to notice the new value.
    cam->fieldOfView = 40.0f;
    check("field of view");
    cam->SetPixelSize(960, 540);
    check("pixel size");
}

TEST_F(CameraMaths, ScreenAndWorldRoundTrip) {
    const glm::vec3 poses[][2] = {
        {{0, 0, 0}, {0, 0, 0}}, {{3, 12, -8}, {35, 10, 0}}, {{-4, 2, 50}, {10, -140, 5}}};
    // The depths are all above zero: at depth 0 the pixels would fall together on the camera's
    // position and could not be told apart on the way back.
    const glm::vec3 screens[] = {{0, 0, 1}, {270, 480, 5}, {540, 960, 30}, {100, 800, 0.5f}};
    for (const auto& pose : poses) {
        Place(pose[0], pose[1]);
        for (const auto& s : screens) {
            glm::vec3 world = cam->ScreenToWorldPoint(s);
            ExpectNear(cam->WorldToScreenPoint(world), s, 2e-2f, "screen→world→screen");
            EXPECT_NEAR(cam->Depth(world), s.z, 1e-3f);
        }
    }
}

TEST_F(CameraMaths, RaysStartOnTheNearPlaneAndPassThroughThePixel) {
    Place({1, 8, -6}, {30, 20, 0});
    cam->nearClipPlane = 0.5f;
    const glm::vec2 pixels[] = {{270, 480}, {0, 0}, {540, 960}, {123, 777}};
    for (const auto& px : pixels) {
        Ray ray = cam->ScreenPointToRay(px);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Depth is measured along the view axis, not along the ray, so it is 0.5 for corner pixels
        // too, although their origins lie farther than 0.5 from the camera.
        EXPECT_NEAR(cam->Depth(ray.origin), 0.5f, 1e-4f);
        // t = 0 tests the origin itself; the larger values show that the direction keeps to the
        // same pixel.
        for (float t : {0.0f, 7.0f, 40.0f}) {
            glm::vec3 s = cam->WorldToScreenPoint(ray.GetPoint(t));
            EXPECT_NEAR(s.x, px.x, 0.05f);
            EXPECT_NEAR(s.y, px.y, 0.05f);
        }
    }
    // The centre ray is the forward axis.
    Ray centre = cam->ScreenPointToRay({270, 480});
    glm::vec3 fwd = cam->GetNode().Forward();
    EXPECT_NEAR(glm::dot(centre.direction, fwd), 1.0f, 1e-5f);
}

TEST_F(CameraMaths, ProjectionFollowsPixelSizeAndFieldOfView) {
    Place({0, 0, 0}, {0, 0, 0});
    cam->SetPixelSize(1000, 500);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
    cam->fieldOfView = 90.0f;
    // With a 90 degree vertical field the top edge at depth 4 is 4 up.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 4, 4}).y, 0.0f, 1e-3f);
    // The aspect is 2, so at depth 4 the right edge lies at 4 * 2 = 8.
    EXPECT_NEAR(cam->WorldToScreenPoint({8, 0, 4}).x, 1000.0f, 1e-2f);
    cam->SetPixelSize(0, -3);  // never a zero-size target
    // Both sizes are raised to 1, which also keeps the aspect from dividing by zero.
    EXPECT_EQ(cam->PixelWidth(), 1);
    EXPECT_EQ(cam->PixelHeight(), 1);
}

TEST_F(CameraMaths, CullingMaskSelectsLayers) {
    cam->cullingMask = (1 << 0) | (1 << 10);
    EXPECT_TRUE(cam->DrawsLayer(0));
    EXPECT_TRUE(cam->DrawsLayer(10));
    EXPECT_FALSE(cam->DrawsLayer(5));
    // The mask has no bit 32, and shifting a 32-bit value that far is undefined, so such a layer
    // has to be answered as not drawn.
    EXPECT_FALSE(cam->DrawsLayer(32));
    // -1 has all bits set, including the sign bit that stands for layer 31.
    cam->cullingMask = -1;
    EXPECT_TRUE(cam->DrawsLayer(31));
}

}  // namespace
}  // namespace platform
