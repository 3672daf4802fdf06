#include "platform/render/MeshPrimitives.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <string>

namespace platform {
namespace {

constexpr float kPi = glm::pi<float>();

// Volume enclosed by the triangles, by the divergence theorem: positive only when every face
// points outwards, and short of the true volume when a face is missing.
float SignedVolume(const Mesh& m) {
    double v = 0.0;
    const auto& idx = m.Indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3 &a = m.positions[idx[i]], &b = m.positions[idx[i + 1]],
                        &c = m.positions[idx[i + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

struct ClosedCase {
    std::string name;
    PrimitiveDesc desc;
    float volume;      // of the ideal solid
    float tolerance;   // relative, for the polygonal approximation
    glm::vec3 extent;  // bounds size
};

void PrintTo(const ClosedCase& c, std::ostream* os) {
    *os << c.name;
}

class ClosedPrimitive : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedPrimitive, EnclosesItsVolumeWithOutwardFacesAndMatchingNormals) {
    const ClosedCase& c = GetParam();
    Mesh mesh;
    MeshPrimitives::Build(c.desc, mesh);
    ASSERT_FALSE(mesh.positions.empty());
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
    ASSERT_EQ(mesh.Indices().size() % 3, 0u);

    EXPECT_NEAR(SignedVolume(mesh), c.volume, c.volume * c.tolerance);

    // Each face agrees with the normals of its corners (the renderer culls by winding and
    // lights by normals; they must tell the same side).
    const auto& idx = mesh.Indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        glm::vec3 a = mesh.positions[idx[i]], b = mesh.positions[idx[i + 1]],
                  cc = mesh.positions[idx[i + 2]];
        glm::vec3 face = glm::cross(b - a, cc - a);
        glm::vec3 n = mesh.normals[idx[i]] + mesh.normals[idx[i + 1]] + mesh.normals[idx[i + 2]];
        ASSERT_GT(glm::dot(face, n), 0.0f) << c.name << " triangle " << i / 3;
    }
    for (const auto& n : mesh.normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << c.name;
    for (const auto& uv : mesh.uvs) {
        ASSERT_GE(uv.x, -1e-5f);
        ASSERT_LE(uv.x, 1.0f + 1e-5f);
        ASSERT_GE(uv.y, -1e-5f);
        ASSERT_LE(uv.y, 1.0f + 1e-5f);
    }
    glm::vec3 size = mesh.GetBounds().Size();
    EXPECT_NEAR(size.x, c.extent.x, 1e-3f) << c.name;
    EXPECT_NEAR(size.y, c.extent.y, 1e-3f) << c.name;
    EXPECT_NEAR(size.z, c.extent.z, 1e-3f) << c.name;
    EXPECT_NEAR(glm::length(mesh.GetBounds().Center()), 0.0f, 1e-4f) << c.name;
}

PrimitiveDesc Desc(PrimitiveType t, glm::vec3 size, float radius, float height, float tube, int seg,
                   int rings) {
    PrimitiveDesc d;
    d.primitive = t;
    d.size = size;
    d.radius = radius;
    d.height = height;
    d.tubeRadius = tube;
    d.segments = seg;
    d.rings = rings;
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosedPrimitive,
    ::testing::Values(
        ClosedCase{
            "Box", Desc(PrimitiveType::Box, {2, 3, 4}, 0, 0, 0, 0, 0), 24.0f, 1e-5f, {2, 3, 4}},
        ClosedCase{"Sphere",
                   Desc(PrimitiveType::Sphere, {}, 1.5f, 0, 0, 64, 32),
                   4.0f / 3.0f * kPi * 3.375f,
                   0.01f,
                   {3, 3, 3}},
        ClosedCase{"Cylinder",
                   Desc(PrimitiveType::Cylinder, {}, 0.5f, 2.0f, 0, 96, 0),
                   kPi * 0.25f * 2.0f,
                   0.002f,
                   {1, 2, 1}},
        ClosedCase{"Cone",
                   Desc(PrimitiveType::Cone, {}, 1.0f, 3.0f, 0, 96, 0),
                   kPi * 3.0f / 3.0f,
                   0.002f,
                   {2, 3, 2}},
        ClosedCase{"Capsule",
                   Desc(PrimitiveType::Capsule, {}, 0.5f, 3.0f, 0, 64, 16),
                   kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f,
                   0.01f,
                   {1, 3, 1}},
        ClosedCase{"Torus",
                   Desc(PrimitiveType::Torus, {}, 2.0f, 0, 0.5f, 96, 48),
                   2.0f * kPi* kPi * 2.0f * 0.25f,
                   0.01f,
                   {5, 1, 5}}),
    [](const auto& info) { return info.param.name; });

struct FlatCase {
    std::string name;
    PrimitiveDesc desc;
    glm::vec3 normal;
    float area;
};

void PrintTo(const FlatCase& c, std::ostream* os) {
    *os << c.name;
}

class FlatPrimitive : public ::testing::TestWithParam<FlatCase> {};

TEST_P(FlatPrimitive, CoversItsAreaFacingItsNormal) {
    const FlatCase& c = GetParam();
    Mesh mesh;
    MeshPrimitives::Build(c.desc, mesh);
    const auto& idx = mesh.Indices();
    ASSERT_FALSE(idx.empty());
    float area = 0.0f;
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        glm::vec3 face = glm::cross(mesh.positions[idx[i + 1]] - mesh.positions[idx[i]],
                                    mesh.positions[idx[i + 2]] - mesh.positions[idx[i]]);
        EXPECT_GT(glm::dot(face, c.normal), 0.0f) << c.name;
        area += 0.5f * glm::length(face);
    }
    EXPECT_NEAR(area, c.area, 1e-3f);
    for (const auto& n : mesh.normals)
        EXPECT_EQ(n, c.normal);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FlatPrimitive,
    ::testing::Values(
        FlatCase{"Plane", Desc(PrimitiveType::Plane, {4, 0, 6}, 0, 0, 0, 0, 3), {0, 1, 0}, 24.0f},
        FlatCase{"Quad", Desc(PrimitiveType::Quad, {2, 5, 0}, 0, 0, 0, 0, 0), {0, 0, -1}, 10.0f}),
    [](const auto& info) { return info.param.name; });

TEST(MeshPrimitives, RebuildingKeepsOneSubmeshAndReplacesTheContent) {
    Mesh mesh;
    mesh.submeshes.resize(3);
    MeshPrimitives::Sphere(mesh, 1.0f, 8, 4);
    std::uint64_t v1 = mesh.Version();
    MeshPrimitives::Box(mesh);
    EXPECT_EQ(mesh.submeshes.size(), 1u);
    EXPECT_EQ(mesh.positions.size(), 24u);
    EXPECT_EQ(mesh.Indices().size(), 36u);
    EXPECT_NE(mesh.Version(), v1);
}

TEST(MeshPrimitives, RejectsDescriptionsThatMakeNoMesh) {
    const PrimitiveDesc bad[] = {
        Desc(PrimitiveType::Box, {-1, 1, 1}, 0, 0, 0, 24, 12),
        Desc(PrimitiveType::Sphere, {}, 1, 0, 0, 2, 12),
        Desc(PrimitiveType::Sphere, {}, 1, 0, 0, 24, 1),
        Desc(PrimitiveType::Cylinder, {}, -0.5f, 1, 0, 24, 12),
        Desc(PrimitiveType::Torus, {}, 1, 0.2f, 0, 24, 2),
        Desc(PrimitiveType::Plane, {1, 0, 1}, 0, 0, 0, 24, 0),
    };
    for (const auto& d : bad) {
        Mesh mesh;
        EXPECT_THROW(MeshPrimitives::Build(d, mesh), std::invalid_argument)
            << EnumNames<PrimitiveType>::names[static_cast<int>(d.primitive)];
    }
}

}  // namespace
}  // namespace platform
