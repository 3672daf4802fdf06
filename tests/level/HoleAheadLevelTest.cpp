#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameComponents.h"
#include "level/CollisionHandler.h"
#include "level/Food.h"
#include "level/LevelController.h"
#include "platform/EngineComponents.h"
#include "platform/assets/Assets.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MaterialLibrary.h"

using namespace game;

namespace {

// The end-to-end runs play Levels/Test/HoleAhead with a finger held down from the start and
// expect food, then a fall into the water. This pins the level to that shape: food down the
// middle, then, further on, a hole across the whole road width with the death volume below.
class HoleAheadLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RegisterEngineComponents(assets.Components());
        RegisterGameComponents(assets.Components());
        platform::MaterialLibrary::SetCurrent(&materials);
        level = scene.Instantiate(assets.LoadPrefab("Levels/Test/HoleAhead"));
    }
    void TearDown() override { platform::MaterialLibrary::SetCurrent(nullptr); }

    // The layer of the road surface (ground or hole) straight down at (x, z), or -1.
    int SurfaceLayer(float x, float z) {
        platform::RaycastHit hit;
        if (!scene.Module<platform::PhysicsWorld>().Raycast(
                {x, 5, z}, {0, -1, 0}, 50.0f, hit,
                platform::LayerMask::GetMask({"Ground", "Holes"})))
            return -1;
        return hit.collider->GetNode().Layer();
    }

    platform::Assets assets{COILRUN_ASSET_DIR};
    platform::MaterialLibrary materials{assets};
    platform::Scene scene{"HoleAhead"};
    platform::Node* level = nullptr;
};

TEST_F(HoleAheadLevelTest, FoodDownTheMiddleThenAHoleAcrossTheRoadAboveTheWater) {
    auto* controller = level->GetComponent<LevelController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->PlayerRoot(), nullptr);
    const float start = controller->PlayerRoot()->Position().z;

    // Where the road gives way along the middle.
    const int holes = static_cast<int>(platform::LayerType::Holes);
    const int ground = static_cast<int>(platform::LayerType::Ground);
    float holeStart = -1.0f;
    for (float z = start; z < start + 200.0f; z += 0.25f) {
        int layer = SurfaceLayer(0.0f, z);
        if (layer == holes) {
            holeStart = z;
            break;
        }
        ASSERT_EQ(layer, ground) << "road all the way from the start to the hole, at z = " << z;
    }
    ASSERT_GT(holeStart, start);

    auto foods = level->GetComponentsInChildren<Food>();
    ASSERT_GE(foods.size(), 5u);
    for (Food* food : foods) {
        const glm::vec3 p = food->GetNode().Position();
        EXPECT_NEAR(p.x, 0.0f, 0.01f) << "down the middle";
        EXPECT_GT(p.z, start);
        EXPECT_LT(p.z, holeStart) << "all of it before the hole";
    }

    // Across the whole road width; and what is under the hole is the death volume.
    const float mid = holeStart + 1.0f;
    for (float x = -2.9f; x <= 2.9f; x += 0.5f)
        EXPECT_EQ(SurfaceLayer(x, mid), holes) << "x = " << x;
    platform::Collider* found[8] = {};
    const int n =
        scene.Module<platform::PhysicsWorld>().OverlapSphere({0, -2.5f, mid}, 0.1f, found, 8);
    EXPECT_TRUE(std::any_of(found, found + n, [&](platform::Collider* c) {
        return &c->GetNode() == &controller->deathTrigger->GetNode();
    })) << "the death volume is under the hole";
}

}  // namespace
