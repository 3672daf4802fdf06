#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/Node.h"
#include "snake/body/GenerateMeshJob.h"
#include "snake/body/SimpleRect.h"
#include "snake/body/SnakeMeshBuilder.h"

using namespace game;

namespace {

// A body that bends, climbs and tapers, with a ring steep enough for the full normal formula,
// one collapsed to its node, one vertical and one with no direction.
SnakeNodeList BentBody(std::size_t count) {
    SnakeNodeList nodes;
    for (std::size_t k = 0; k < count; ++k) {
        const float t = 0.3f * static_cast<float>(k);
        auto node = std::make_shared<SnakeNode>(
            glm::vec3(std::sin(t), 0.1f * t, -0.5f * static_cast<float>(k)));
        node->Direction = k == 5   ? glm::vec3(0, 1, 0)
                          : k == 9 ? glm::vec3(0, 0, 0)
                                   : glm::vec3(std::sin(t), 0.2f * std::cos(t), 1.0f);
        node->NodeLength = 0.5f * static_cast<float>(k);
        node->NodeScale = k == 7    ? 0.0f
                          : k == 12 ? 3.0f
                                    : 0.5f + 0.01f * static_cast<float>(k % 30);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

void Configure(GenerateMeshJob& job, std::span<const glm::vec3> ring, std::span<const float> u) {
    job.BaseNodeVertices = ring;
    job.UVMapX = u;
    job.DiameterMultiplier = 0.4f;
    job.TextureTilingPeriod = 2.5f;
    job.WorldToLocalMatrix = glm::mat4(1.0f);
}

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// The kernel picked for this processor writes the very floats the plain one does, positions,
// normals, UVs and bounds, for the builder's circle and for a ring of uneven reach with depth,
// at body lengths that end on each phase of the register blocks.
TEST(GenerateMeshJobTest, EveryRingKernelWritesTheSameFloats) {
    const platform::Node root{"Snake"};
    const SnakeMeshBuilder circle(16, SimpleRect{}, 0.8f, 0.4f, root);
    std::vector<glm::vec3> uneven;
    std::vector<float> u;
    for (int i = 0; i < 7; ++i) {
        const float a = 0.9f * static_cast<float>(i);
        uneven.emplace_back((1.0f + 0.3f * static_cast<float>(i % 3)) * std::sin(a),
                            1.0f + std::cos(a), 0.05f * static_cast<float>(i));
        u.push_back(static_cast<float>(i) / 6.0f);
    }
    struct Template {
        std::span<const glm::vec3> ring;
        std::span<const float> u;
    };
    for (const Template& shape :
         {Template{circle.NodeBaseVertices(), circle.UVMapX()}, Template{uneven, u}}) {
        for (const std::size_t count : {1u, 14u, 40u, 41u}) {
            SCOPED_TRACE(testing::Message() << shape.ring.size() << " points, " << count);
            const SnakeNodeList nodes = BentBody(count);
            GenerateMeshJob best, plain;
            plain.Kernel = GenerateMeshJob::RingKernel::Plain;
            for (GenerateMeshJob* job : {&best, &plain}) {
                Configure(*job, shape.ring, shape.u);
                job->SetNodes(nodes);
                job->Execute();
            }
            EXPECT_TRUE(SameBits(best.Vertices, plain.Vertices));
            EXPECT_TRUE(SameBits(best.Normals, plain.Normals));
            EXPECT_TRUE(SameBits(best.UVs, plain.UVs));
            EXPECT_EQ(best.BoundsMin, plain.BoundsMin);
            EXPECT_EQ(best.BoundsMax, plain.BoundsMax);
        }
    }
}

// A build rewrites the UVs only when what they follow changed, and what it keeps is what a fresh
// build writes: a length along the body, the period, the node count, a forgotten array, nodes set
// twice with one build between (the second set compares with the first, which was never built).
TEST(GenerateMeshJobTest, KeptUVsAreTheOnesAFreshBuildWrites) {
    const platform::Node root{"Snake"};
    const SnakeMeshBuilder circle(16, SimpleRect{}, 0.8f, 0.4f, root);
    SnakeNodeList nodes = BentBody(30);
    GenerateMeshJob job;
    Configure(job, circle.NodeBaseVertices(), circle.UVMapX());
    struct Step {
        const char* what;
        void (*change)(GenerateMeshJob&, SnakeNodeList&);
        bool written;
    };
    const Step steps[] = {
        {"first build", [](GenerateMeshJob&, SnakeNodeList&) {}, true},
        {"nothing changed", [](GenerateMeshJob&, SnakeNodeList&) {}, false},
        {"a node moved", [](GenerateMeshJob&, SnakeNodeList& n) { n[3]->Position.x += 1.0f; },
         false},
        {"a length", [](GenerateMeshJob&, SnakeNodeList& n) { n[29]->NodeLength += 0.25f; }, true},
        {"the period", [](GenerateMeshJob& j, SnakeNodeList&) { j.TextureTilingPeriod = 3.0f; },
         true},
        {"fewer nodes", [](GenerateMeshJob&, SnakeNodeList& n) { n.resize(20); }, true},
        {"forgotten", [](GenerateMeshJob& j, SnakeNodeList&) { j.ForgetKeptArrays(); }, true},
        {"set and never built",
         [](GenerateMeshJob& j, SnakeNodeList& n) {
             n[0]->NodeLength = -1.0f;
             j.SetNodes(n);
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(job, nodes);
        job.SetNodes(nodes);
        job.Execute();
        EXPECT_EQ(job.UVsWritten, step.written);
        GenerateMeshJob fresh;
        Configure(fresh, circle.NodeBaseVertices(), circle.UVMapX());
        fresh.TextureTilingPeriod = job.TextureTilingPeriod;
        fresh.SetNodes(nodes);
        fresh.Execute();
        EXPECT_TRUE(SameBits(job.UVs, fresh.UVs));
        EXPECT_TRUE(SameBits(job.Vertices, fresh.Vertices));
    }
}

}  // namespace
