/*
 * Derives a mesh's normals and bounds from its positions and triangle lists. RecalculateNormals
 * ends by marking the mesh dirty; RecalculateBounds leaves the version as it was.
 */
#include "platform/render/Mesh.h"

namespace platform {

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (const auto& indices : submeshes) {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a >= positions.size() || b >= positions.size() || c >= positions.size())
                continue;
            // Left unnormalised: its length is twice the triangle's area, which gives the area
            // weighting.
            glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // A vertex without triangles sums to zero and would otherwise be divided by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    MarkDirty();
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        _bounds = Bounds{};
        return;
    }
    _bounds.min = _bounds.max = positions[0];
    for (const auto& p : positions) {
        _bounds.min = glm::min(_bounds.min, p);
        _bounds.max = glm::max(_bounds.max, p);
    }
}

}  // namespace platform
