#pragma once
// Procedural meshes. Every primitive is centred on the origin, y up, in one submesh, with
// normals, UVs and bounds filled in. Front faces follow the engine's winding: a triangle
// (a, b, c) faces the side cross(b - a, c - a) points to, which is how Mesh computes normals
// and how the renderer culls (clockwise on screen, as seen from the front).
//   Box       size = full extents
//   Sphere    radius; segments around y, rings from pole to pole
//   Cylinder  radius, height along y; segments around, capped
//   Cone      radius of the base at -height/2, apex at +height/2; capped base
//   Capsule   radius, height = total length along y (at least 2 radius); rings per half-sphere
//   Torus     radius of the ring in the xz plane, tubeRadius; segments around y, rings
//             around the tube
//   Plane     size.x by size.z in the xz plane facing +y, rings subdivisions a side
//   Quad      size.x by size.y in the xy plane facing -z (towards a camera looking along +z)
//   Tube      along a smooth curve through `path` (node space, not centred), capped at both
//             ends; its radius runs through `radii` spread evenly over the length (empty:
//             `radius` all along); segments around, rings cross-sections per span between
//             two path points; v runs 0 to 1 from the first point to the last
#include <vector>

#include "platform/core/Reflect.h"
#include "platform/render/Mesh.h"

namespace platform {

enum class PrimitiveType { None, Box, Sphere, Cylinder, Cone, Capsule, Torus, Plane, Quad, Tube };

template <>
struct EnumNames<PrimitiveType> {
    static constexpr const char* names[] = {"None",    "Box",   "Sphere", "Cylinder", "Cone",
                                            "Capsule", "Torus", "Plane",  "Quad",     "Tube"};
};

// A primitive as data (prefabs author it on a MeshFilter).
struct PrimitiveDesc {
    PrimitiveType primitive = PrimitiveType::None;
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    float height = 1.0f;
    float tubeRadius = 0.25f;
    int segments = 24;
    int rings = 12;
    std::vector<glm::vec3> path;  // Tube only
    std::vector<float> radii;     // Tube only

    void Reflect(FieldVisitor& v);
    bool operator==(const PrimitiveDesc&) const = default;
};

namespace MeshPrimitives {

// Each replaces the mesh's content (keeping vector capacity) and marks it dirty.
void Box(Mesh& mesh, const glm::vec3& size = glm::vec3(1.0f));
void Sphere(Mesh& mesh, float radius = 0.5f, int segments = 24, int rings = 12);
void Cylinder(Mesh& mesh, float radius = 0.5f, float height = 1.0f, int segments = 24);
void Cone(Mesh& mesh, float radius = 0.5f, float height = 1.0f, int segments = 24);
void Capsule(Mesh& mesh, float radius = 0.5f, float height = 2.0f, int segments = 24,
             int rings = 6);
void Torus(Mesh& mesh, float radius = 0.5f, float tubeRadius = 0.2f, int segments = 32,
           int rings = 12);
void Plane(Mesh& mesh, const glm::vec2& size = glm::vec2(10.0f), int subdivisions = 1);
void Quad(Mesh& mesh, const glm::vec2& size = glm::vec2(1.0f));
void Tube(Mesh& mesh, const std::vector<glm::vec3>& path, float radius = 0.5f,
          const std::vector<float>& radii = {}, int segments = 16, int rings = 8);

// Builds the described primitive; None leaves an empty mesh. Throws std::invalid_argument for
// sizes or counts that cannot make a mesh (negative sizes, fewer than 3 segments...).
void Build(const PrimitiveDesc& desc, Mesh& mesh);

}  // namespace MeshPrimitives
}  // namespace platform
