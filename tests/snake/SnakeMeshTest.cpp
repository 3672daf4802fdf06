#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/core/Node.h"
#include "platform/jobs/JobSystem.h"
#include "platform/render/Mesh.h"
#include "snake/body/GenerateMeshJob.h"
#include "snake/body/SnakeMeshBuilder.h"
#include "testing/AllocationCounter.h"

using namespace game;

namespace {

constexpr float PI = 3.14159265f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-5f) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, eps)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

// The mean of ring k's distinct points (the last of its r points repeats the first).
glm::vec3 RingCentre(const std::vector<glm::vec3>& positions, std::size_t k, std::size_t r) {
    glm::vec3 sum(0.0f);
    for (std::size_t i = 0; i + 1 < r; ++i)
        sum += positions[k * r + i];
    return sum / static_cast<float>(r - 1);
}

float DegreesBetween(const glm::vec3& a, const glm::vec3& b) {
    const float c = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

class SnakeMeshTest : public ::testing::Test {
protected:
    void Make(int verticesInNode, SimpleRect rect = {}, float diameter = 1.0f,
              float radius = 0.5f) {
        builder =
            std::make_unique<SnakeMeshBuilder>(verticesInNode, rect, diameter, radius, root, &jobs);
    }
    void AddNode(const glm::vec3& p, const glm::vec3& direction = {0, 0, 1}, float length = 0.0f,
                 float scale = 1.0f) {
        auto n = std::make_shared<SnakeNode>(p);
        n->Direction = direction;
        n->NodeLength = length;
        n->NodeScale = scale;
        nodes.push_back(n);
    }
    // Builds and collects; returns false if nothing was handed out.
    bool Build() {
        builder->BuildMesh(nodes);
        return Collect();
    }
    bool Collect() { return builder->GetNewMesh(vertices, uvs, triangles, release); }

    platform::JobSystem jobs{2};
    platform::Node root{"Snake"};
    std::unique_ptr<SnakeMeshBuilder> builder;
    SnakeNodeList nodes;
    std::span<const glm::vec3> vertices;
    std::span<const glm::vec2> uvs;
    std::span<const std::uint32_t> triangles;
    std::function<void()> release;
};

TEST_F(SnakeMeshTest, RingTemplateRestsOnTheNode) {
    Make(4);
    const std::vector<glm::vec3> expected = {
        {-1, 1, 0}, {0, 2, 0}, {1, 1, 0}, {0, 0, 0}, {-1, 1, 0}};
    ASSERT_EQ(builder->NodeBaseVertices().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ExpectNear(builder->NodeBaseVertices()[i], expected[i]);
    EXPECT_EQ(builder->UVMapX(), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST_F(SnakeMeshTest, ThreeNodesGiveAStripAndATailCap) {
    Make(4);
    for (int k = 0; k < 3; ++k)
        AddNode({0, 0, -static_cast<float>(k)});
    ASSERT_TRUE(Build());
    EXPECT_EQ(vertices.size(), 15u);
    std::vector<std::uint32_t> expected;
    for (std::uint32_t j = 0; j <= 8; ++j) {
        for (std::uint32_t i : {j, j + 1, j + 5, j + 1, j + 6, j + 5})
            expected.push_back(i);
    }
    for (std::uint32_t i : {10u, 11u, 12u, 10u, 12u, 13u})
        expected.push_back(i);
    ASSERT_EQ(expected.size(), 60u);
    EXPECT_EQ(std::vector<std::uint32_t>(triangles.begin(), triangles.end()), expected);
}

struct IndexCase {
    std::size_t nodes, ring, expected;
};

class TriangleCountTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(TriangleCountTest, IndexCountCoversStripAndCap) {
    const IndexCase& c = GetParam();
    EXPECT_EQ(GenerateMeshJob::TriangleIndexCount(c.nodes, c.ring), c.expected);
}

// A single ring is the cap alone; rings of 3 points or fewer get no cap.
INSTANTIATE_TEST_SUITE_P(Cases, TriangleCountTest,
                         ::testing::Values(IndexCase{3, 5, 60}, IndexCase{1, 5, 6},
                                           IndexCase{1, 17, 42}, IndexCase{2, 3, 12},
                                           IndexCase{1, 3, 0}, IndexCase{0, 5, 0},
                                           IndexCase{20, 13, 6 * (260 - 13 - 1) + 30}));

TEST_F(SnakeMeshTest, IndexListFollowsTheNodeCount) {
    Make(4);
    for (int k = 0; k < 3; ++k)
        AddNode({0, 0, -static_cast<float>(k)});
    ASSERT_TRUE(Build());
    const std::vector<std::uint32_t> three(triangles.begin(), triangles.end());
    release();
    nodes.resize(1);
    ASSERT_TRUE(Build());
    EXPECT_EQ(std::vector<std::uint32_t>(triangles.begin(), triangles.end()),
              (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    release();
    for (int k = 1; k < 4; ++k)
        AddNode({0, 0, -static_cast<float>(k)});
    ASSERT_TRUE(Build());
    EXPECT_EQ(triangles.size(), GenerateMeshJob::TriangleIndexCount(4, 5));
    release();
    nodes.resize(3);
    ASSERT_TRUE(Build());
    EXPECT_EQ(std::vector<std::uint32_t>(triangles.begin(), triangles.end()), three);
}

TEST_F(SnakeMeshTest, SingleNodeIsCappedWithoutOverrunningItsIndexArray) {
    Make(16);
    AddNode({0, 0, 0});
    ASSERT_TRUE(Build());
    ASSERT_EQ(triangles.size(), 42u);
    EXPECT_EQ(triangles[0], 0u);
    EXPECT_EQ(triangles[1], 1u);
    EXPECT_EQ(triangles[41], 15u);
    for (std::uint32_t i : triangles)
        EXPECT_LT(i, vertices.size());
}

TEST_F(SnakeMeshTest, RingsAreTurnedToTheNodeDirectionAndSizedByThickness) {
    Make(4, {}, 1.0f, 0.5f);
    AddNode({0, 0, 0}, {0, 0, 1}, 0.0f, 2.0f);  // radius 1
    AddNode({3, 0, 0}, {1, 0, 0}, 0.0f, 1.0f);  // facing +x: its left is +z
    nodes[1]->EffectNodeScale = 2.0f;
    AddNode({0, 0, 5}, {0, 0, 0}, 0.0f, 1.0f);   // no direction: no rotation
    AddNode({9, 1, 9}, {0, 0, 1}, 0.0f, 0.0f);   // zero thickness: collapses to the node
    AddNode({0, 0, 0}, {0, 2, 0}, 0.0f, 1.0f);   // straight up: +x stays the right
    AddNode({0, 0, 0}, {0, 0, -3}, 0.0f, 1.0f);  // backwards, not unit length: left is +x
    ASSERT_TRUE(Build());
    ExpectNear(vertices[0], {-1, 1, 0});
    ExpectNear(vertices[1], {0, 2, 0});
    ExpectNear(vertices[5], {3, 1, 1});
    ExpectNear(vertices[6], {3, 2, 0});
    ExpectNear(vertices[7], {3, 1, -1});
    ExpectNear(vertices[8], {3, 0, 0});
    ExpectNear(vertices[10], {-0.5f, 0.5f, 5});
    for (std::size_t i = 15; i < 20; ++i)
        ExpectNear(vertices[i], {9, 1, 9});
}

// A ring's placement depends on its own node alone, wherever the node falls among the frames
// worked out four and sixteen at a time: a ring with no direction or a vertical one, alone among
// ordinary ones in a later batch or at the very tail, sits as it does in a body of one.
TEST_F(SnakeMeshTest, RareRingsArePlacedAsAloneAnywhereInTheBody) {
    struct Case {
        std::size_t index;
        glm::vec3 direction;
    };
    const Case cases[] = {{17, {0, 0, 0}}, {35, {0, 2, 0}}, {38, {0, -1, 0}},
                          {38, {0, 0, 0}}, {0, {0, 3, 0}},  {21, {1, 0, 1}}};
    constexpr std::size_t kCount = 39, kRing = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const glm::vec3 at(0.3f * static_cast<float>(c.index), 0.1f, 2.0f);
        Make(8);
        nodes.clear();
        AddNode(at, c.direction, 0.0f, 1.3f);
        ASSERT_TRUE(Build());
        const std::vector<glm::vec3> alone(vertices.begin(), vertices.end());
        release();

        nodes.clear();
        for (std::size_t k = 0; k < kCount; ++k) {
            if (k == c.index)
                AddNode(at, c.direction, 0.0f, 1.3f);
            else
                AddNode({0.3f * static_cast<float>(k), 0, 0}, {0.1f, 0, 1}, 0.0f, 1.0f);
        }
        ASSERT_TRUE(Build());
        ASSERT_EQ(vertices.size(), kCount * kRing);
        for (std::size_t i = 0; i < kRing; ++i)
            EXPECT_EQ(vertices[c.index * kRing + i], alone[i]) << i;
        release();
    }
}

TEST_F(SnakeMeshTest, VerticesAreInTheRootsFrame) {
    root.SetLocalPosition({0, 0, 10});
    Make(4);
    AddNode({0, 0, 10});
    ASSERT_TRUE(Build());
    ExpectNear(vertices[3], {0, 0, 0});
}

TEST_F(SnakeMeshTest, TextureRepeatsOncePerPeriodAlongTheBody) {
    // Rectangle (0, 0)-(1, 0.5) on a tube of diameter 2: period 2π / 2 = π.
    SimpleRect rect;
    rect._minPoint = {0.0f, 0.0f};
    rect._maxPoint = {1.0f, 0.5f};
    Make(4, rect, 2.0f, 1.0f);
    EXPECT_NEAR(builder->TextureTilingPeriod(), PI, 1e-5f);
    AddNode({0, 0, 0}, {0, 0, 1}, 0.0f);
    AddNode({0, 0, -PI}, {0, 0, 1}, PI);
    AddNode({0, 0, -PI * 1.5f}, {0, 0, 1}, PI * 1.5f);
    ASSERT_TRUE(Build());
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(uvs[i].x, 0.25f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(uvs[i].y, 1.0f);
        EXPECT_NEAR(uvs[5 + i].y, 0.0f, 1e-6f);
        EXPECT_NEAR(uvs[10 + i].y, -0.5f, 1e-6f);
    }
}

TEST_F(SnakeMeshTest, EachBuildIsHandedOutUntilReleased) {
    Make(4);
    AddNode({0, 0, 0});
    AddNode({0, 0, -1});
    ASSERT_TRUE(Build());
    ASSERT_TRUE(release);
    const glm::vec3 first = vertices[0];
    EXPECT_TRUE(Collect());  // not released yet: the same build again
    ExpectNear(vertices[0], first);
    release();
    EXPECT_FALSE(Collect());
    EXPECT_TRUE(vertices.empty());
    EXPECT_FALSE(release);

    // An empty body starts nothing: the mesh on screen stays as it was.
    SnakeNodeList none;
    builder->BuildMesh(none);
    EXPECT_FALSE(Collect());
}

TEST_F(SnakeMeshTest, BuffersAreReusedAndGrowOnlyWithTheBody) {
    Make(16);
    for (int k = 0; k < 40; ++k)
        AddNode({0, 0, -0.5f * static_cast<float>(k)});
    ASSERT_TRUE(Build());
    release();
    const glm::vec3* data = vertices.data();
    {
        AllocationCounter scope;
        for (int frame = 0; frame < 5; ++frame) {
            nodes[0]->Position.x += 0.1f;
            ASSERT_TRUE(Build());
            release();
        }
        // A shorter body fits in the same arrays.
        nodes.resize(20);
        ASSERT_TRUE(Build());
        EXPECT_EQ(vertices.size(), 20u * 17u);
        release();
        EXPECT_EQ(scope.Count(), 0);
    }
    EXPECT_EQ(vertices.data(), data);
}

TEST_F(SnakeMeshTest, DisposedBuilderBuildsAndHandsOutNothing) {
    Make(4);
    AddNode({0, 0, 0});
    builder->BuildMesh(nodes);  // a running build is waited for
    builder->Dispose();
    EXPECT_TRUE(builder->IsDisposed());
    EXPECT_FALSE(Collect());
    AllocationCounter scope;
    builder->BuildMesh(nodes);
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_FALSE(Collect());
    EXPECT_FALSE(release);
}

TEST_F(SnakeMeshTest, RebuildingBeforeCollectingWaitsForTheRunningBuild) {
    Make(16);
    for (int k = 0; k < 200; ++k)
        AddNode({0, 0, -0.5f * static_cast<float>(k)});
    builder->BuildMesh(nodes);
    nodes[0]->Position = {5, 0, 0};
    builder->BuildMesh(nodes);
    ASSERT_TRUE(Collect());
    ExpectNear(vertices[12], {5, 0, 0});  // the ring's lowest point of the newest build
}

// Built straight into a target mesh, a body gets the positions, UVs, indices and bounds the
// builder's own arrays and the mesh's recalculation give, bit for bit, and unit normals that
// point out of their rings: a bent body with a thin, a collapsed and a vertical ring, at two node
// counts so the index list must follow when the body shrinks, on both sides of the worker
// threshold. The target's arrays are the same memory from frame to frame.
TEST_F(SnakeMeshTest, BuildsIntoATargetMatchTheMeshsOwnRecalculation) {
    for (const int count : {40, 600}) {
        SCOPED_TRACE(count);
        Make(16);
        nodes.clear();
        for (int k = 0; k < count; ++k) {
            const float t = 0.3f * static_cast<float>(k);
            const glm::vec3 direction =
                k == 5 ? glm::vec3(0, 1, 0) : glm::vec3(std::sin(t), 0.2f * std::cos(t), 1.0f);
            AddNode({std::sin(t), 0.1f * t, -0.5f * static_cast<float>(k)}, direction,
                    0.5f * static_cast<float>(k), k == 7 ? 0.0f : 0.5f + 0.01f * (k % 30));
        }
        platform::Mesh expected;
        ASSERT_TRUE(Build());
        expected.positions.assign(vertices.begin(), vertices.end());
        release();

        platform::Mesh target;
        builder->SetTarget(&target);
        const glm::vec3* memory = nullptr;
        for (const std::size_t keep : {nodes.size(), nodes.size(), nodes.size() / 2}) {
            nodes.resize(keep);
            builder->SetTarget(nullptr);
            ASSERT_TRUE(Build());
            expected.positions.assign(vertices.begin(), vertices.end());
            expected.uvs.assign(uvs.begin(), uvs.end());
            expected.Indices(0).assign(triangles.begin(), triangles.end());
            expected.RecalculateNormals();
            expected.RecalculateBounds();
            release();

            builder->SetTarget(&target);
            builder->BuildMesh(nodes);
            const std::uint64_t before = target.Version();
            ASSERT_TRUE(builder->CollectIntoTarget());
            EXPECT_NE(target.Version(), before) << "the renderer must see a new mesh";
            EXPECT_EQ(target.positions, expected.positions);
            EXPECT_EQ(target.uvs, expected.uvs);
            EXPECT_EQ(target.Indices(0), expected.Indices(0));
            ASSERT_EQ(target.normals.size(), expected.normals.size());
            for (std::size_t k = 0; k + 1 < keep; ++k) {
                if (k == 7)
                    continue;  // the collapsed ring has no inside
                const glm::vec3 centre = RingCentre(target.positions, k, 17);
                for (std::size_t i = k * 17; i < (k + 1) * 17; ++i) {
                    ASSERT_NEAR(glm::length(target.normals[i]), 1.0f, 1e-5f) << i;
                    ASSERT_GT(glm::dot(target.normals[i], target.positions[i] - centre), 0.0f) << i;
                }
            }
            EXPECT_EQ(target.GetBounds().min, expected.GetBounds().min);
            EXPECT_EQ(target.GetBounds().max, expected.GetBounds().max);
            if (memory != nullptr && keep == static_cast<std::size_t>(count)) {
                EXPECT_EQ(target.positions.data(), memory) << "the same arrays again";
            }
            memory = target.positions.data();
            // Released by the collection: nothing more to hand out.
            EXPECT_FALSE(builder->CollectIntoTarget());
        }
        builder->Dispose();
        builder->BuildMesh(nodes);
        EXPECT_FALSE(builder->CollectIntoTarget());
        EXPECT_EQ(target.positions.size(), nodes.size() * 17u) << "disposing left the mesh whole";
    }
}

// The normals placed with each ring agree with the smooth normals summed from the faces of the
// finished tube (the mesh's own recalculation) on a body that bends left and right, climbs,
// tapers to its tail and carries a swallowed bulge. The sums lean where they see faces of one
// side only: half a segment (11.25° with 16 points) on the texture seam, a sixth of one (3.75°) on
// the head ring, which has faces behind it only; a ring faces its predecessor rather than the
// bend's bisector, a few degrees more. On the tail ring, whose points the cap shares, they are the
// sums.
TEST_F(SnakeMeshTest, OnePassNormalsMatchTheFaceSumsOnABentTaperedBody) {
    for (const int count : {12, 300}) {
        SCOPED_TRACE(count);
        Make(16, {}, 0.8f, 0.4f);
        nodes.clear();
        std::vector<glm::vec3> path(static_cast<std::size_t>(count), glm::vec3(0.0f));
        for (std::size_t k = 1; k < path.size(); ++k) {
            const float turn = 0.5f * std::sin(0.15f * static_cast<float>(k));
            const float climb = -0.05f * std::cos(0.2f * static_cast<float>(k));
            path[k] = path[k - 1] +
                      0.3f * glm::normalize(glm::vec3(std::sin(turn), climb, -std::cos(turn)));
        }
        for (std::size_t k = 0; k < path.size(); ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(count - 1);
            // As the model has them: each node faces its predecessor, the head its way ahead.
            const glm::vec3 direction = k == 0 ? path[0] - path[1] : path[k - 1] - path[k];
            // The body's authored thickness: 0.9 at the head, 1.05 just behind, 0.35 at the tail.
            const float scale = t < 0.1f ? 0.9f + 1.5f * t : 1.05f - 0.7f * (t - 0.1f) / 0.9f;
            AddNode(path[k], direction, 0.3f * static_cast<float>(k), scale);
            const float bulge = static_cast<float>(k) - static_cast<float>(count / 3);
            nodes.back()->EffectNodeScale = 1.0f + 0.4f * std::exp(-bulge * bulge / 4.0f);
        }
        platform::Mesh target, reference;
        builder->SetTarget(&target);
        builder->BuildMesh(nodes);
        ASSERT_TRUE(builder->CollectIntoTarget());
        reference.positions = target.positions;
        reference.Indices(0) = target.Indices(0);
        reference.RecalculateNormals();

        const std::size_t r = 17, tail = (nodes.size() - 1) * r;
        float head = 0.0f, side = 0.0f, seam = 0.0f;
        for (std::size_t i = 0; i < tail; ++i) {
            ASSERT_NEAR(glm::length(target.normals[i]), 1.0f, 1e-5f) << i;
            const float off = DegreesBetween(target.normals[i], reference.normals[i]);
            float& worst = i % r == 0 || i % r == r - 1 ? seam : i < r ? head : side;
            worst = std::max(worst, off);
        }
        EXPECT_LT(head, 3.75f + 0.75f);
        EXPECT_LT(side, 3.5f);
        EXPECT_LT(seam, 11.25f + 2.25f);
        for (std::size_t i = tail; i < tail + r; ++i)
            EXPECT_LT(glm::distance(target.normals[i], reference.normals[i]), 1e-5f) << i;
    }
}

// A collection tells the renderer that the index list changed only when the build rewrote it:
// the same node count keeps it, another one (either way) or a new target rewrites it.
TEST_F(SnakeMeshTest, ATargetsIndexListIsMarkedChangedOnlyWhenRewritten) {
    Make(16);
    for (int k = 0; k < 30; ++k)
        AddNode({0, 0, -0.5f * static_cast<float>(k)});
    platform::Mesh target;
    builder->SetTarget(&target);
    struct Step {
        std::size_t nodes;
        bool indicesChange;
    };
    for (const Step& step :
         {Step{30, true}, Step{30, false}, Step{20, true}, Step{20, false}, Step{30, true}}) {
        SCOPED_TRACE(step.nodes);
        nodes.resize(step.nodes, nodes[0]);
        const std::uint64_t version = target.Version(), indices = target.IndexVersion();
        builder->BuildMesh(nodes);
        ASSERT_TRUE(builder->CollectIntoTarget());
        EXPECT_NE(target.Version(), version);
        EXPECT_EQ(target.IndexVersion() != indices, step.indicesChange);
        EXPECT_EQ(target.Indices(0).size(), GenerateMeshJob::TriangleIndexCount(step.nodes, 17));
    }
    platform::Mesh other;
    builder->SetTarget(&other);
    const std::uint64_t indices = other.IndexVersion();
    builder->BuildMesh(nodes);
    ASSERT_TRUE(builder->CollectIntoTarget());
    EXPECT_NE(other.IndexVersion(), indices);
}

// UVs kept from build to build stay with the arrays they were written into: a new target, whose
// arrays never held them, gets them written even though the body is the same.
TEST_F(SnakeMeshTest, ANewTargetGetsTheUVsOfAnUnchangedBody) {
    Make(16);
    for (int k = 0; k < 30; ++k)
        AddNode({0, 0, -0.5f * static_cast<float>(k)}, {0, 0, 1}, 0.5f * static_cast<float>(k));
    ASSERT_TRUE(Build());
    const std::vector<glm::vec2> expected(uvs.begin(), uvs.end());
    release();
    platform::Mesh first, second;
    for (platform::Mesh* target : {&first, &first, &second}) {
        builder->SetTarget(target);
        builder->BuildMesh(nodes);
        ASSERT_TRUE(builder->CollectIntoTarget());
        EXPECT_EQ(target->uvs, expected);
    }
}

TEST_F(SnakeMeshTest, RingNeedsAtLeastOneVertex) {
    EXPECT_THROW(Make(0), std::invalid_argument);
}

}  // namespace
