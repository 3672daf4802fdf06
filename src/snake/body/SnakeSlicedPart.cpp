#include "snake/body/SnakeSlicedPart.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace game {

std::shared_ptr<platform::Mesh> SnakeSlicedPart::GetMeshPart(const platform::Mesh& body,
                                                             int ringSize, int startIndex,
                                                             int count) {
    if (ringSize < 1 || startIndex < 0 || count < 1)
        return nullptr;
    const auto r = static_cast<std::size_t>(ringSize);
    const std::size_t rings = body.positions.size() / r;
    const auto start = static_cast<std::size_t>(startIndex);
    if (start >= rings)
        return nullptr;
    const std::size_t taken = std::min(static_cast<std::size_t>(count), rings - start);
    const std::size_t first = start * r;
    const std::size_t m = taken * r;

    auto part = std::make_shared<platform::Mesh>();
    part->name = "SlicedPart";
    part->positions.assign(body.positions.begin() + static_cast<std::ptrdiff_t>(first),
                           body.positions.begin() + static_cast<std::ptrdiff_t>(first + m));
    if (body.uvs.size() >= first + m) {
        part->uvs.assign(body.uvs.begin() + static_cast<std::ptrdiff_t>(first),
                         body.uvs.begin() + static_cast<std::ptrdiff_t>(first + m));
    }
    // The live tube's layout: a strip through consecutive rings, then a fan closing the tail.
    std::vector<std::uint32_t>& tri = part->Indices(0);
    const auto ring = static_cast<std::uint32_t>(r);
    const auto total = static_cast<std::uint32_t>(m);
    for (std::uint32_t j = 0; j + ring + 2 <= total; ++j)
        tri.insert(tri.end(), {j, j + 1, j + ring, j + 1, j + ring + 1, j + ring});
    if (ring > 3) {
        const std::uint32_t c0 = total - ring;
        for (std::uint32_t j = c0 + 1; j + 3 <= total; ++j)
            tri.insert(tri.end(), {c0, j, j + 1});
    }
    part->RecalculateNormals();
    part->RecalculateBounds();
    return part;
}

platform::Node& SnakeSlicedPart::Spawn(const std::string& name, platform::Node& snake,
                                       const platform::MeshRenderer& bodyRenderer,
                                       std::shared_ptr<platform::Mesh> part) {
    platform::Scene* scene = snake.GetScene();
    if (!scene) {
        throw platform::InvalidOperationError(fmt::format(
            "cannot leave a cut-off part of {}: the snake is not in a scene", snake.Path()));
    }
    platform::Node* piece = scene->CreateNode(name, snake.Parent());
    piece->SetPositionAndRotation(snake.Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    piece->AddComponent<platform::MeshFilter>()->SetMesh(std::move(part));
    piece->AddComponent<platform::MeshRenderer>()->SetSharedMaterials(
        bodyRenderer.SharedMaterials());
    return *piece;
}

}  // namespace game
