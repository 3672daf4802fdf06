/*
 * Runs a snake for many frames and checks that a warmed-up frame makes no heap allocation. One
 * test drives model, physics and mesh builder together and copies the finished arrays into a mesh
 * by hand; the other has the builder write into its target mesh. Each frame moves the root,
 * simulates the model and starts a build before collecting it, and the collection must succeed.
 * Ten uncounted frames come first, so buffers can reach their size before the counter starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>

#include "SnakeTestSupport.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/jobs/JobSystem.h"
#include "platform/render/Mesh.h"
#include "snake/body/SnakeMeshBuilder.h"
#include "snake/body/SnakeModel.h"
#include "snake/body/SnakePhysics.h"
#include "snake/body/SwallowScaleEffect.h"
#include "testing/AllocationCounter.h"

using namespace game;

namespace {

// The parameter is the body's total node count, base nodes included.
class SnakeSteadyState : public ::testing::TestWithParam<int> {};

// A running snake, its trigger parts in a scene with physics, a bulge on its way and the wiggle
// on: every frame of it, mesh upload included, must allocate nothing.
TEST_P(SnakeSteadyState, AFrameOfModelMeshAndPhysicsAllocatesNothing) {
    const int count = GetParam();
    platform::JobSystem jobs(2);
    platform::Scene scene;
    platform::Node* root = scene.CreateNode("Snake");
    // A length of 600 at spacing 0.5 allows 1200 nodes, which leaves room for the largest case of
    // 1000.
    const SnakeConfig config = snake_tests::MakeConfig(
        {{"_maxLength", 600}, {"_verticesInNode", 16}, {"_wigglingAmplitude", 0.01}});
    SnakeModel model(*root, config);
    SnakePhysics physics(model, config, *root);
    // Subscribed before Initialize, so physics hears of node count changes from the first one on.
    model.OnNodesCountChanged.Subscribe([&](int n) { physics.Refresh(n); });
    model.Initialize();
    // The test config starts with 10 base nodes, so the case of 50 adds 40.
    model.AddNodesFromEnd(count - 10);
    ASSERT_EQ(model.Nodes().size(), static_cast<std::size_t>(count));
    model.AddNodesScaleEffect(std::make_shared<SwallowScaleEffect>(0.01f, 0.5f, 0.3f));
    SnakeMeshBuilder builder(config.VerticesInNode(), config.UVRect(), config.Diameter(),
                             config.DiameterMultiplier(), *root, &jobs);
    platform::Mesh mesh;

    std::span<const glm::vec3> vertices;
    std::span<const glm::vec2> uv;
    std::span<const std::uint32_t> triangles;
    std::function<void()> release;
    auto frame = [&] {
        root->SetPosition(root->Position() + glm::vec3(0.01f, 0.0f, 0.15f));
        model.ApplyMovement(root->Position());
        model.Simulate(1.0f / 60.0f);
        physics.RefreshPartPositions();
        physics.RefreshCollidersScale();
        builder.BuildMesh(model.Nodes());
        scene.Frame();
        ASSERT_TRUE(builder.GetNewMesh(vertices, uv, triangles, release));
        // The spans view memory this test doesn't own, so they are copied before release is
        // called. Assigning the same number of elements again reuses the vector's capacity.
        mesh.positions.assign(vertices.begin(), vertices.end());
        mesh.uvs.assign(uv.begin(), uv.end());
        mesh.Indices(0).assign(triangles.begin(), triangles.end());
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
        release();
    };
    for (int i = 0; i < 10; ++i)
        frame();

    // Counting starts only now; a counter made before the warm-up would include the first growth
    // of the vectors.
    AllocationCounter scope;
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_EQ(model.Nodes().size(), static_cast<std::size_t>(count));
    // The bulge must still be travelling at the end, or some counted frames would have run without
    // it.
    EXPECT_EQ(model.NodeScaleEffects().size(), 1u);
    // Each ring has 16 vertices and a duplicate at the seam, so 50 nodes give 50 * 17 = 850.
    EXPECT_EQ(mesh.positions.size(), static_cast<std::size_t>(count) * 17u);
}

// The view's own path: builds written straight into the mesh's arrays.
TEST_P(SnakeSteadyState, BuildingIntoTheMeshAllocatesNothing) {
    const int count = GetParam();
    platform::JobSystem jobs(2);
    platform::Scene scene;
    platform::Node* root = scene.CreateNode("Snake");
    const SnakeConfig config = snake_tests::MakeConfig(
        {{"_maxLength", 600}, {"_verticesInNode", 16}, {"_wigglingAmplitude", 0.01}});
    SnakeModel model(*root, config);
    model.Initialize();
    model.AddNodesFromEnd(count - 10);
    SnakeMeshBuilder builder(config.VerticesInNode(), config.UVRect(), config.Diameter(),
                             config.DiameterMultiplier(), *root, &jobs);
    platform::Mesh mesh;
    // With a target set, the frame needs no spans, no copy and no release callback.
    builder.SetTarget(&mesh);
    auto frame = [&] {
        root->SetPosition(root->Position() + glm::vec3(0.01f, 0.0f, 0.15f));
        model.ApplyMovement(root->Position());
        model.Simulate(1.0f / 60.0f);
        builder.BuildMesh(model.Nodes());
        ASSERT_TRUE(builder.CollectIntoTarget());
    };
    for (int i = 0; i < 10; ++i)
        frame();
    AllocationCounter scope;
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_EQ(mesh.positions.size(), static_cast<std::size_t>(count) * 17u);
    EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
}

INSTANTIATE_TEST_SUITE_P(Sizes, SnakeSteadyState, ::testing::Values(50, 300, 1000));

}  // namespace
