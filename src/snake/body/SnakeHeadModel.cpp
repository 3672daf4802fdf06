/*
 * Merges several shapes into one mesh held by this node. Slots are checked first, since they
 * decide how many submeshes to make; then each part's vertices are moved into the node's local
 * space and its triangles are appended to its slot's submesh. The finished mesh is handed to the
 * filter last, so a part that throws midway leaves the filter's mesh as it was.
 */
#include "snake/body/SnakeHeadModel.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace game {

void SnakeHeadModel::Bake() {
    platform::Node& node = GetNode();
    auto* filter = node.GetComponent<platform::MeshFilter>();
    if (!filter) {
        throw platform::NullReferenceError(fmt::format(
            "SnakeHeadModel on {}: the node has no MeshFilter to bake into", node.Path()));
    }
    // One submesh exists even with no parts. The highest slot sets the count: parts in slots 0 and
    // 2 give three submeshes, with number 1 empty.
    int slots = 1;
    for (const Part& part : Parts) {
        if (part.Slot < 0 || part.Slot >= MAX_SLOTS) {
            throw std::invalid_argument(
                fmt::format("SnakeHeadModel on {}: slot {} is outside 0..{}", node.Path(),
                            part.Slot, MAX_SLOTS - 1));
        }
        slots = std::max(slots, part.Slot + 1);
    }

    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = node.Name();
    mesh->submeshes.resize(static_cast<std::size_t>(slots));
    const glm::mat4 toLocal = node.WorldToLocal();
    for (const Part& part : Parts) {
        platform::MeshFilter* shapeFilter =
            part.Shape ? part.Shape->GetComponent<platform::MeshFilter>() : nullptr;
        platform::Mesh* shape = shapeFilter ? shapeFilter->GetMesh() : nullptr;
        if (!shape) {
            throw platform::NullReferenceError(
                fmt::format("SnakeHeadModel on {}: part {} has no MeshFilter with a shape",
                            node.Path(), part.Shape ? part.Shape->Path() : std::string("(none)")));
        }
        const glm::mat4 m = toLocal * part.Shape->LocalToWorld();
        // The inverse transpose keeps normals at right angles to the surface when a part is scaled
        // unevenly.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        // A mirrored part turns its triangles inside out unless their order is flipped too.
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
        // Each shape's indices count from zero, so they are shifted by the vertices already added:
        // after a part of 24 vertices, index 0 of the next becomes 24.
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        // Attributes a shape leaves out get a default, so that the vertex arrays stay equally
        // long.
        for (std::size_t i = 0; i < shape->positions.size(); ++i) {
            mesh->positions.push_back(glm::vec3(m * glm::vec4(shape->positions[i], 1.0f)));
            const glm::vec3 n = i < shape->normals.size() ? shape->normals[i] : glm::vec3(0, 1, 0);
            mesh->normals.push_back(glm::normalize(normalMatrix * n));
            mesh->uvs.push_back(i < shape->uvs.size() ? shape->uvs[i] : glm::vec2(0.0f));
            const glm::vec4 tint = i < shape->colors.size() ? shape->colors[i] : glm::vec4(1.0f);
            mesh->colors.push_back(tint * part.Color);
        }
        std::vector<std::uint32_t>& out = mesh->Indices(static_cast<std::size_t>(part.Slot));
        for (const auto& indices : shape->submeshes) {
            // A mirrored 0, 1, 2 is written as 0, 2, 1. Leftover indices that do not make a full
            // triangle are dropped.
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                out.push_back(base + indices[i]);
                out.push_back(base + indices[mirrored ? i + 2 : i + 1]);
                out.push_back(base + indices[mirrored ? i + 1 : i + 2]);
            }
        }
    }
    mesh->RecalculateBounds();
    mesh->MarkDirty();
    filter->SetMesh(std::move(mesh));
}

}  // namespace game
