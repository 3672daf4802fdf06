// Obstacles and the main camera: fading as the camera comes close, and collision only while
// on screen.
#include <gtest/gtest.h>

#include <memory>

#include "LevelTestWorld.h"
#include "framework/ResourcesService.h"
#include "level/InteractionsEnabler.h"
#include "level/TransparencyNearTheCameraController.h"
#include "platform/camera/CameraBrain.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using namespace game;
using level_tests::LevelTestWorld;

namespace {

// The main camera at the origin looking down the track (+z).
platform::Node* MainCamera(LevelTestWorld& world, bool withBrain = false) {
    platform::Node* node = world.scene.CreateNode("Main Camera");
    node->AddComponent<platform::Camera>();
    // The on-screen tests need the brain, whose updates drive the collider check. The fading tests
    // run without it.
    if (withBrain)
        node->AddComponent<platform::CameraBrain>();
    return node;
}

// A wall at distance z with one renderer that the fader controls. The root is activated last, once
// the renderer has its material and the fader its list, so the components wake with everything in
// place.
struct Fading {
    Fading(LevelTestWorld& world, float z) {
        shared = std::make_shared<platform::Material>();
        shared->SetColor(glm::vec4(1.0f, 0.2f, 0.3f, 1.0f));
        root = world.scene.CreateNode("Wall");
        root->SetActive(false);
        root->SetPosition(glm::vec3(0, 0, z));
        platform::Node* body = world.scene.CreateNode("Body", root);
        renderer = body->AddComponent<platform::MeshRenderer>();
        renderer->SetSharedMaterial(shared);
        fader = root->AddComponent<TransparencyNearTheCameraController>();
        fader->_rendererToTransparent = {renderer};
        root->SetActive(true);
    }
    // Reads the material the renderer uses now, which after the first fading update is its own
    // copy and no longer `shared`.
    glm::vec4 Color() const { return renderer->SharedMaterial(0)->Color(); }

    std::shared_ptr<platform::Material> shared;
    platform::Node* root;
    platform::MeshRenderer* renderer;
    TransparencyNearTheCameraController* fader;
};

// Reads the distances and the opacity from the game's configuration, so the expectations follow
// its values. Each test builds its LevelTestWorld before calling this.
const CamerasConfig& Config() {
    return ServicesHub::Container->Resolve<ResourcesService>().GameConfig().CamerasConfig();
}

TEST(ObstacleFading, FadesBetweenTheNearAndFarDistancesOnItsOwnMaterials) {
    LevelTestWorld world;
    MainCamera(world);
    const CamerasConfig& config = Config();
    const float lo = config.MinAlphaDistance();
    const float hi = config.MaxAlphaDistance();
    const float near = config.ObstaclesOpacityNearTheCamera();
    // The samples below assume a ramp with some length and a near opacity clearly below 1. With
    // other settings the fade could not be told from an opaque wall.
    ASSERT_LT(lo, hi);
    ASSERT_LT(near, 1.0f - 0.1f);

    Fading wall(world, hi + 5.0f);
    world.Frame();
    EXPECT_EQ(wall.Color(), glm::vec4(1.0f, 0.2f, 0.3f, 1.0f)) << "far ahead: opaque";
    EXPECT_NE(wall.renderer->SharedMaterial(0), wall.shared.get())
        << "the renderer fades its own copy";
    EXPECT_EQ(wall.shared->Color().a, 1.0f);

    struct Sample {
        float z;
        float alpha;
    };
    // Alpha runs linearly from `near` at `lo` to 1 at `hi` and is clamped outside. If lo were 2,
    // hi 6 and near 0.4, z = 4 would give 0.7. A wall a little behind the camera still gets the
    // near opacity. The sample at `hi` comes last, after four faded ones, so it also shows the
    // material going back to opaque.
    for (const Sample& s : {Sample{(lo + hi) * 0.5f, (near + 1.0f) * 0.5f}, Sample{lo, near},
                            Sample{0.0f, near}, Sample{-hi * 0.5f, near}, Sample{hi, 1.0f}}) {
        wall.root->SetPosition(glm::vec3(0, 0, s.z));
        world.Frame();
        EXPECT_NEAR(wall.fader->CurrentAlpha(), s.alpha, 1e-4f) << "at z " << s.z;
        EXPECT_NEAR(wall.Color().a, s.alpha, 1e-4f) << "at z " << s.z;
        EXPECT_EQ(glm::vec3(wall.Color()), glm::vec3(1.0f, 0.2f, 0.3f)) << "only the alpha";
        EXPECT_EQ(wall.renderer->SharedMaterial(0)->IsTransparent(), s.alpha < 1.0f)
            << "blended only while faded";
    }
}

TEST(ObstacleFading, SmallChangesAndObstaclesFarBehindKeepTheirAlpha) {
    LevelTestWorld world;
    MainCamera(world);
    const CamerasConfig& config = Config();
    const float lo = config.MinAlphaDistance();
    const float hi = config.MaxAlphaDistance();
    // The change in alpha per unit of distance on the ramp. Dividing a wanted change by it gives
    // the distance to move: with a slope of 0.15, a change of 0.02 takes about 0.13 units.
    const float perMetre = (1.0f - config.ObstaclesOpacityNearTheCamera()) / (hi - lo);

    // The middle of the ramp, which leaves room for the small moves below before the clamp at
    // either end.
    const float z = (lo + hi) * 0.5f;
    Fading wall(world, z);
    world.Frame();
    const float alpha = wall.fader->CurrentAlpha();
    ASSERT_LT(alpha, 1.0f);

    // A change of 0.008 is within the tolerance: nothing is written.
    wall.root->SetPosition(glm::vec3(0, 0, z + 0.008f / perMetre));
    world.Frame();
    // Compared exactly, since a skipped update leaves the very same value behind.
    EXPECT_EQ(wall.fader->CurrentAlpha(), alpha);
    EXPECT_EQ(wall.Color().a, alpha);
    // 0.02 is not.
    wall.root->SetPosition(glm::vec3(0, 0, z + 0.02f / perMetre));
    world.Frame();
    // Both moves are measured from the first z and the smaller one was not written, so the
    // difference is 0.02 from the first alpha, not 0.012.
    EXPECT_NEAR(wall.Color().a, alpha + 0.02f, 1e-4f);
    const float last = wall.Color().a;

    // Further behind the camera than the far distance: the last alpha stays, even though the
    // remap would give the near opacity.
    wall.root->SetPosition(glm::vec3(0, 0, -hi - 1.0f));
    world.Frame();
    EXPECT_EQ(wall.Color().a, last);
    EXPECT_EQ(wall.fader->CurrentAlpha(), last);
}

TEST(ObstacleOnScreen, TheCollisionShapeIsOnOnlyWhileTheCameraSeesIt) {
    LevelTestWorld world;
    MainCamera(world, true);
    platform::Node* saw = world.scene.CreateNode("Saw");
    // Inactive until the collider is assigned, because the enabler makes its first decision as it
    // wakes.
    saw->SetActive(false);
    saw->SetPosition(glm::vec3(0, 0, 10));
    auto* box = saw->AddComponent<platform::BoxCollider>();
    auto* enabler = saw->AddComponent<InteractionsEnabler>();
    enabler->_collider = box;
    saw->SetActive(true);
    world.Frame();
    EXPECT_TRUE(box->Enabled());
    EXPECT_TRUE(enabler->IsActive());

    struct Place {
        glm::vec3 at;
        bool visible;
    };
    // Behind, ahead, far to the side, far above and slightly off centre. At depth 10, offsets of
    // 100 and 60 lie more than 80 degrees off the view axis. The visible places between the hidden
    // ones make the shape switch on again, not just off.
    for (const Place& p :
         {Place{{0, 0, -10}, false}, Place{{0, 0, 20}, true}, Place{{100, 0, 10}, false},
          Place{{0, 60, 10}, false}, Place{{1, 1, 10}, true}}) {
        saw->SetPosition(p.at);
        world.Frame();
        EXPECT_EQ(box->Enabled(), p.visible) << p.at.x << " " << p.at.y << " " << p.at.z;
        EXPECT_EQ(enabler->IsActive(), p.visible);
    }

    // Once it no longer listens (disabled), the camera's updates change nothing.
    enabler->SetEnabled(false);
    saw->SetPosition(glm::vec3(0, 0, -10));
    world.Frame();
    // The last place in the loop was visible, so the shape was on when the enabler was disabled.
    // It stays on behind the camera, which shows that disabling neither switches the shape off nor
    // leaves the enabler listening.
    EXPECT_TRUE(box->Enabled());
}

TEST(ObstacleOnScreen, AShapeOffScreenWhenItWakesStartsSwitchedOff) {
    LevelTestWorld world;
    MainCamera(world, true);
    platform::Node* saw = world.scene.CreateNode("Saw");
    saw->SetActive(false);
    saw->SetPosition(glm::vec3(0, 0, -5));
    auto* box = saw->AddComponent<platform::BoxCollider>();
    auto* enabler = saw->AddComponent<InteractionsEnabler>();
    enabler->_collider = box;
    // The wall of time between this call and the check holds no frame, so the state read next was
    // set during activation itself.
    saw->SetActive(true);
    EXPECT_FALSE(box->Enabled()) << "decided when it wakes, before any camera update";
}

}  // namespace
