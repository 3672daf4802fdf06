/*
 * Builds the ramp's mesh once, when the node wakes, by sweeping a rectangular cross-section along
 * the helix. Awake samples the path at equal angle steps, brings each point into the node's local
 * space and lays a ring of four corners there, then joins neighbouring rings with four quads and
 * closes both ends. AddQuad settles the winding from the direction a face should look, so one
 * corner order serves helices turning either way. Without a path element or mesh filter on the
 * node, nothing is built.
 */
#include "finish/ScrewRampMesh.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "finish/ScrewPathElement.h"
#include "platform/core/Node.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace game {

namespace {

// Two triangles a-b-c-d (a quad in order around its edge), wound to face `normal`.
void AddQuad(platform::Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c,
             std::uint32_t d, const glm::vec3& normal) {
    const glm::vec3& pa = mesh.positions[a];
    const glm::vec3 facing = glm::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    auto& indices = mesh.Indices();
    // Only triangle a-b-c is tested and a-c-d follows its result, so the four corners should lie
    // close to one plane.
    if (glm::dot(facing, normal) >= 0.0f)
        indices.insert(indices.end(), {a, b, c, a, c, d});
    else
        indices.insert(indices.end(), {a, c, b, a, d, c});
}

}  // namespace

void ScrewRampMesh::Reflect(platform::FieldVisitor& v) {
    v("_width", _width);
    v("_thickness", _thickness);
    v("_drop", _drop);
    v("_segmentsPerTurn", _segmentsPerTurn);
}

void ScrewRampMesh::Awake() {
    auto* screw = GetNode().GetComponent<ScrewPathElement>();
    auto* filter = GetNode().GetComponent<platform::MeshFilter>();
    if (!screw || !filter)
        return;
    screw->Rebuild();
    const float full = screw->FullRotationAngle();
    // The sign of the angle doesn't matter: 450 degrees at 40 per turn gives 450 / 360 * 40 = 50
    // segments, hence 51 rings and 204 vertices.
    const int segments = std::max(
        2, static_cast<int>(std::ceil(std::abs(full) / 360.0f * std::max(_segmentsPerTurn, 4))));
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = GetNode().Name() + "Ramp";
    const platform::Node& self = GetNode();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Four corners per ring: inner top, outer top, outer bottom, inner bottom.
    for (int i = 0; i <= segments; ++i) {
        const float angle = full * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec3 centre = self.InverseTransformPoint(screw->PointAtAngle(angle));
        glm::vec3 radial(centre.x, 0.0f, centre.z);
        const float r = glm::length(radial);
        // A point on the node's own vertical axis has no radial direction; the x axis stands in to
        // avoid dividing by zero.
        radial = r > 0.0f ? radial / r : glm::vec3(1.0f, 0.0f, 0.0f);
        const glm::vec3 top = centre - up * _drop;
        const glm::vec3 half = radial * (_width * 0.5f);
        mesh->positions.push_back(top - half);
        mesh->positions.push_back(top + half);
        mesh->positions.push_back(top + half - up * _thickness);
        mesh->positions.push_back(top - half - up * _thickness);
        const float v = static_cast<float>(i) / static_cast<float>(segments);
        mesh->uvs.insert(mesh->uvs.end(), {{0.0f, v}, {1.0f, v}, {1.0f, v}, {0.0f, v}});
    }
    for (int i = 0; i < segments; ++i) {
        // Ring i starts at vertex 4i: segment 3 joins vertices 12-15 to 16-19.
        const auto a = static_cast<std::uint32_t>(i * 4);
        const auto b = a + 4;
        const glm::vec3 outward =
            glm::normalize(glm::vec3(mesh->positions[a + 1].x, 0.0f, mesh->positions[a + 1].z) -
                           glm::vec3(mesh->positions[a].x, 0.0f, mesh->positions[a].z));
        AddQuad(*mesh, a, a + 1, b + 1, b, up);
        AddQuad(*mesh, a + 3, a + 2, b + 2, b + 3, -up);
        AddQuad(*mesh, a + 1, a + 2, b + 2, b + 1, outward);
        AddQuad(*mesh, a, a + 3, b + 3, b, -outward);
    }
    // Caps at both ends.
    const auto last = static_cast<std::uint32_t>(segments * 4);
    // The start cap faces against the first step along the inner top edge, the end cap along the
    // last.
    const glm::vec3 startAlong = mesh->positions[4] - mesh->positions[0];
    AddQuad(*mesh, 0, 1, 2, 3, -startAlong);
    const glm::vec3 endAlong = mesh->positions[last] - mesh->positions[last - 4];
    AddQuad(*mesh, last, last + 1, last + 2, last + 3, endAlong);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    filter->SetMesh(std::move(mesh));
}

}  // namespace game
