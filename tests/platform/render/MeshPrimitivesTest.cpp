/*
 * Checks generated meshes by measuring them rather than comparing vertex lists. Closed shapes must
 * enclose the right volume, flat ones must cover the right area, and in both the triangle winding
 * must agree with the normals. The cases are tables of a description and the values expected of
 * the ideal shape, built through the same Build call; closed shapes also carry a tolerance,
 * because a polygon lies slightly inside the curve it stands for. Separate tests cover a curved
 * tube, rebuilding into a used mesh, and descriptions that must be refused.
 */
#include "platform/render/MeshPrimitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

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
        // A triangle and the origin form a tetrahedron of signed volume a . (b x c) / 6; the unit
        // points on x, y and z, in that order, give 1/6. Parts counted outside the solid are
        // cancelled by faces turned the other way, so the origin may lie anywhere.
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

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the case.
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

    // The tolerance is relative, so it is scaled by the volume: the sphere of about 14.14 may be
    // off by about 0.14.
    EXPECT_NEAR(SignedVolume(mesh), c.volume, c.volume * c.tolerance);

    // Each face agrees with the normals of its corners (the renderer culls by winding and
    // lights by normals; they must tell the same side).
    const auto& idx = mesh.Indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        glm::vec3 a = mesh.positions[idx[i]], b = mesh.positions[idx[i + 1]],
                  cc = mesh.positions[idx[i + 2]];
        // The winding gives this cross product its direction. A triangle without area gives zero
        // and so fails the strict check below as well.
        glm::vec3 face = glm::cross(b - a, cc - a);
        // The corner normals are summed because on a rounded surface they differ from corner to
        // corner; only their common side matters.
        glm::vec3 n = mesh.normals[idx[i]] + mesh.normals[idx[i + 1]] + mesh.normals[idx[i + 2]];
        ASSERT_GT(glm::dot(face, n), 0.0f) << c.name << " triangle " << i / 3;
    }
    for (const auto& n : mesh.normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << c.name;
    // Texture coordinates must stay between 0 and 1, with a small margin for rounding.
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
    // Shapes are built around the origin, the capsule and the cone included.
    EXPECT_NEAR(glm::length(mesh.GetBounds().Center()), 0.0f, 1e-4f) << c.name;
}

// Fills the fields by position. Callers pass 0 for values that their shape does not use.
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

// An empty radii list gives the tube the constant radius; otherwise the list sets the radius along
// the path.
PrimitiveDesc TubeDesc(std::vector<glm::vec3> path, float radius, std::vector<float> radii,
                       int segments, int rings) {
    PrimitiveDesc d = Desc(PrimitiveType::Tube, {}, radius, 0, 0, segments, rings);
    d.path = std::move(path);
    d.radii = std::move(radii);
    return d;
}

// The capsule's height includes its round ends: with height 3 and radius 0.5 the straight part is
// 3 - 1 = 2, plus one whole sphere. The torus spans 2 * (2 + 0.5) = 5 across. The tapered tube
// passes a radius of 9 that its profile must override, since the expected width is 2 * 0.6 = 1.2;
// its volume is the frustum formula with 0.2 and 0.6, where 0.12 is their product.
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
                   {5, 1, 5}},
        // A straight tube is a cylinder along z; with a radius profile, a cone's frustum.
        ClosedCase{"Tube",
                   TubeDesc({{0, 0, -1}, {0, 0, 0}, {0, 0, 1}}, 0.5f, {}, 96, 4),
                   kPi * 0.25f * 2.0f,
                   0.002f,
                   {1, 1, 2}},
        ClosedCase{"TaperedTube",
                   TubeDesc({{0, 0, -1}, {0, 0, 1}}, 9.0f, {0.2f, 0.6f}, 96, 8),
                   kPi * 2.0f / 3.0f * (0.04f + 0.12f + 0.36f),
                   0.002f,
                   {1.2f, 1.2f, 2}}),
    [](const auto& info) { return info.param.name; });

// Open surfaces enclose no volume, so they are checked by area and by the one direction they face.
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
        // Half the cross product's length is the triangle's area. The sum comes out wrong if a
        // triangle is missing or laid twice.
        area += 0.5f * glm::length(face);
    }
    EXPECT_NEAR(area, c.area, 1e-3f);
    for (const auto& n : mesh.normals)
        EXPECT_EQ(n, c.normal);
}

// The plane lies in x and z and faces up, 4 * 6 = 24; the quad lies in x and y and faces -z, 2 * 5
// = 10. The plane is divided by its rings value, which is why it gets 3 here and 0 is refused
// further down.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FlatPrimitive,
    ::testing::Values(
        FlatCase{"Plane", Desc(PrimitiveType::Plane, {4, 0, 6}, 0, 0, 0, 0, 3), {0, 1, 0}, 24.0f},
        FlatCase{"Quad", Desc(PrimitiveType::Quad, {2, 5, 0}, 0, 0, 0, 0, 0), {0, 0, -1}, 10.0f}),
    [](const auto& info) { return info.param.name; });

TEST(MeshPrimitives, BentTubeFollowsItsCurveAndStaysClosed) {
    // A quarter circle of radius 3 in the xz plane, through 7 points.
    const float bend = 3.0f, radius = 0.4f;
    std::vector<glm::vec3> path;
    for (int i = 0; i <= 6; ++i) {
        // Six steps of 15 degrees, from the x axis to the z axis.
        float a = 0.5f * kPi * static_cast<float>(i) / 6.0f;
        path.push_back({bend * std::cos(a), 0.0f, bend * std::sin(a)});
    }
    Mesh mesh;
    MeshPrimitives::Build(TubeDesc(path, radius, {}, 32, 6), mesh);
    ASSERT_FALSE(mesh.Indices().empty());
    // Pappus: the swept disc's area times the length of its centre's path.
    const float volume = kPi * radius * radius * bend * 0.5f * kPi;
    EXPECT_NEAR(SignedVolume(mesh), volume, volume * 0.01f);
    // Every vertex is at most the radius from the arc, and the side reaches it (the curve
    // through the points strays from the true circle by under a hundredth).
    float farthest = 0.0f;
    for (const glm::vec3& p : mesh.positions) {
        // Distance to the circle: the offset from radius 3 within the plane, combined with the
        // height. The point (3.4, 0, 0) gives 0.4, exactly the tube's radius.
        float d = glm::length(glm::vec2(glm::length(glm::vec2(p.x, p.z)) - bend, p.y));
        ASSERT_LE(d, radius + 0.02f);
        farthest = std::max(farthest, d);
    }
    EXPECT_GT(farthest, radius - 0.02f);
    // Along the side (normals across the path, unlike the caps'), v runs from 0 at the
    // first point to 1 at the last.
    const glm::vec3 startDir = glm::normalize(path[1] - path[0]);
    const glm::vec3 endDir = glm::normalize(path[6] - path[5]);
    int starts = 0, ends = 0;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        const glm::vec3& n = mesh.normals[i];
        // The rim of the cap has the same positions as the first ring of the side, so distance
        // alone can't separate them; the normal does.
        if (glm::distance(p, path.front()) <= radius + 1e-4f &&
            std::abs(glm::dot(n, startDir)) < 0.5f) {
            EXPECT_NEAR(mesh.uvs[i].y, 0.0f, 1e-4f);
            ++starts;
        }
        if (glm::distance(p, path.back()) <= radius + 1e-4f &&
            std::abs(glm::dot(n, endDir)) < 0.5f) {
            EXPECT_NEAR(mesh.uvs[i].y, 1.0f, 1e-4f);
            ++ends;
        }
    }
    EXPECT_EQ(starts, 33);  // one ring of 32 segments and its seam
    EXPECT_EQ(ends, 33);
}

TEST(MeshPrimitives, RebuildingKeepsOneSubmeshAndReplacesTheContent) {
    Mesh mesh;
    // Starts with more submeshes than a primitive needs, to show that the extra ones are removed.
    mesh.submeshes.resize(3);
    MeshPrimitives::Sphere(mesh, 1.0f, 8, 4);
    std::uint64_t v1 = mesh.Version();
    MeshPrimitives::Box(mesh);
    EXPECT_EQ(mesh.submeshes.size(), 1u);
    // The six faces have four corners each and share none, because a corner needs a different
    // normal on each face. Two triangles a face make 6 * 2 * 3 = 36 indices.
    EXPECT_EQ(mesh.positions.size(), 24u);
    EXPECT_EQ(mesh.Indices().size(), 36u);
    // A changed version lets code that kept the old number see that the content is new.
    EXPECT_NE(mesh.Version(), v1);
}

TEST(MeshPrimitives, RejectsDescriptionsThatMakeNoMesh) {
    // Among the limits shown: sizes and radii may not be negative, a round shape needs more than 2
    // segments, a sphere more than 1 ring, and a tube whose points coincide has no direction to
    // follow.
    const PrimitiveDesc bad[] = {
        Desc(PrimitiveType::Box, {-1, 1, 1}, 0, 0, 0, 24, 12),
        Desc(PrimitiveType::Sphere, {}, 1, 0, 0, 2, 12),
        Desc(PrimitiveType::Sphere, {}, 1, 0, 0, 24, 1),
        Desc(PrimitiveType::Cylinder, {}, -0.5f, 1, 0, 24, 12),
        Desc(PrimitiveType::Torus, {}, 1, 0.2f, 0, 24, 2),
        Desc(PrimitiveType::Plane, {1, 0, 1}, 0, 0, 0, 24, 0),
        TubeDesc({{0, 0, 0}, {0, 0, 0}}, 0.5f, {}, 16, 4),
        TubeDesc({{0, 0, 0}, {0, 0, 1}}, 0.5f, {0.5f, -0.1f}, 16, 4),
        TubeDesc({{0, 0, 0}, {0, 0, 1}}, 0.5f, {}, 2, 4),
    };
    for (const auto& d : bad) {
        // A new mesh for each description, so no content from an earlier case can play a part.
        Mesh mesh;
        EXPECT_THROW(MeshPrimitives::Build(d, mesh), std::invalid_argument)
            << EnumNames<PrimitiveType>::names[static_cast<int>(d.primitive)];
    }
}

}  // namespace
}  // namespace platform
