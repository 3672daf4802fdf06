/*
 * Copies a run of rings out of a body mesh into a mesh of its own and shows it on a node under the
 * snake's parent. Both routes go through FillMeshPart: GetMeshPart fills a fresh mesh for Spawn to
 * put on a new node, while TakeSpare fills the mesh of an inactive node that AddSpares made
 * earlier. No list of spares is kept; a node's name and inactive state alone mark it as one.
 */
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

namespace {

constexpr const char* PART_MESH_NAME = "SlicedPart";

// The piece's triangles: the live tube's layout, a strip through consecutive rings, then a
// fan closing the tail.
void WriteIndices(std::vector<std::uint32_t>& tri, std::uint32_t ring, std::uint32_t total) {
    tri.clear();
    // The strip runs across ring ends without a break: with ring 4, j = 3 gives {3, 4, 7} and {4,
    // 8, 7}, joining one ring's last point to the next ring's first. The bound is written as a sum
    // because total - ring - 2 would wrap below zero for a single ring.
    for (std::uint32_t j = 0; j + ring + 2 <= total; ++j)
        tri.insert(tri.end(), {j, j + 1, j + ring, j + 1, j + ring + 1, j + ring});
    if (ring > 3) {
        // The fan turns around the last ring's first point and stops before its last one: ring 4
        // and total 12 give the single triangle {8, 9, 10}.
        const std::uint32_t c0 = total - ring;
        for (std::uint32_t j = c0 + 1; j + 3 <= total; ++j)
            tri.insert(tri.end(), {c0, j, j + 1});
    }
}

// Strip and cap of `rings` rings of `ring` points, as WriteIndices writes them.
std::size_t IndexCount(std::size_t ring, std::size_t rings) {
    // Must change together with WriteIndices. For 3 rings of 4 points, total is 12, the strip
    // takes 6 * 7 = 42 indices and the cap 3, so 45.
    const std::size_t total = ring * rings;
    const std::size_t strip = total >= ring + 2 ? 6 * (total - ring - 1) : 0;
    const std::size_t cap = ring > 3 && total >= ring ? 3 * (ring - 3) : 0;
    return strip + cap;
}

// TakeSpare ends both conditions when it renames and activates the node, so a piece switched off
// later is not taken again.
bool IsSpare(const platform::Node& node) {
    return !node.ActiveSelf() && node.Name() == SnakeSlicedPart::SPARE_NAME;
}

// Where a cut leaves its piece, as Spawn places it.
void PlacePiece(platform::Node& piece, const platform::Node& snake) {
    piece.SetPositionAndRotation(snake.Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// The body renderer's materials, slot for slot; the same number of slots (a spare is made
// with the body's) takes no new memory.
void CopyMaterials(platform::MeshRenderer& piece, const platform::MeshRenderer& body) {
    const auto& materials = body.SharedMaterials();
    if (piece.SharedMaterials().size() != materials.size()) {
        piece.SetSharedMaterials(materials);
        return;
    }
    for (std::size_t i = 0; i < materials.size(); ++i)
        piece.SetSharedMaterial(i, materials[i]);
}

}  // namespace

bool SnakeSlicedPart::FillMeshPart(const platform::Mesh& body, int ringSize, int startIndex,
                                   int count, platform::Mesh& part) {
    // Every check comes before the first write, which is what leaves the part untouched on false.
    if (ringSize < 1 || startIndex < 0 || count < 1)
        return false;
    const auto r = static_cast<std::size_t>(ringSize);
    const std::size_t rings = body.positions.size() / r;
    const auto start = static_cast<std::size_t>(startIndex);
    if (start >= rings)
        return false;
    // With 10 rings in the body, start 7 and count 5, only 3 are taken; at 4 points a ring that is
    // vertices 28 to 39.
    const std::size_t taken = std::min(static_cast<std::size_t>(count), rings - start);
    const std::size_t first = start * r;
    const std::size_t m = taken * r;

    // The part must be a different mesh from the body, since a vector cannot be assigned from its
    // own range.
    part.positions.assign(body.positions.begin() + static_cast<std::ptrdiff_t>(first),
                          body.positions.begin() + static_cast<std::ptrdiff_t>(first + m));
    if (body.uvs.size() >= first + m) {
        part.uvs.assign(body.uvs.begin() + static_cast<std::ptrdiff_t>(first),
                        body.uvs.begin() + static_cast<std::ptrdiff_t>(first + m));
    } else {
        // A reused mesh could still hold UVs of another length, so they are emptied when the body
        // has too few.
        part.uvs.clear();
    }
    // Indices are written anew because the part's vertices count from 0. The normals depend on
    // both positions and triangles, so they come after.
    WriteIndices(part.Indices(0), static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(m));
    part.RecalculateNormals();
    part.RecalculateBounds();
    return true;
}

std::shared_ptr<platform::Mesh> SnakeSlicedPart::GetMeshPart(const platform::Mesh& body,
                                                             int ringSize, int startIndex,
                                                             int count) {
    auto part = std::make_shared<platform::Mesh>();
    part->name = PART_MESH_NAME;
    if (!FillMeshPart(body, ringSize, startIndex, count, *part))
        return nullptr;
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
    PlacePiece(*piece, snake);
    piece->AddComponent<platform::MeshFilter>()->SetMesh(std::move(part));
    piece->AddComponent<platform::MeshRenderer>()->SetSharedMaterials(
        bodyRenderer.SharedMaterials());
    return *piece;
}

void SnakeSlicedPart::AddSpares(platform::Node& snake, const platform::MeshRenderer& bodyRenderer,
                                int count, int ringSize, int rings) {
    platform::Scene* scene = snake.GetScene();
    platform::Node* parent = snake.Parent();
    if (!scene || !parent || count < 1)
        return;
    // Negative sizes become 0 here, since converted to size_t they would ask for an enormous
    // reserve.
    const std::size_t vertices = static_cast<std::size_t>(std::max(ringSize, 0)) *
                                 static_cast<std::size_t>(std::max(rings, 0));
    for (int i = 0; i < count; ++i) {
        // Built inactive and only then added: nothing of it wakes before a cut takes it.
        std::unique_ptr<platform::Node> spare = platform::Node::Create(SPARE_NAME);
        spare->SetActive(false);
        auto mesh = std::make_shared<platform::Mesh>();
        mesh->name = PART_MESH_NAME;
        mesh->positions.reserve(vertices);
        mesh->uvs.reserve(vertices);
        mesh->normals.reserve(vertices);
        mesh->Indices(0).reserve(IndexCount(static_cast<std::size_t>(std::max(ringSize, 0)),
                                            static_cast<std::size_t>(std::max(rings, 0))));
        spare->AddComponent<platform::MeshFilter>()->SetMesh(std::move(mesh));
        spare->AddComponent<platform::MeshRenderer>()->SetSharedMaterials(
            bodyRenderer.SharedMaterials());
        scene->Add(std::move(spare), parent);
    }
}

int SnakeSlicedPart::SpareCount(const platform::Node& parent) {
    int n = 0;
    // Spares belong to the parent, so those added for other snakes under it are counted too.
    for (std::size_t i = 0; i < parent.ChildCount(); ++i)
        n += IsSpare(*parent.Child(i)) ? 1 : 0;
    return n;
}

platform::Node* SnakeSlicedPart::TakeSpare(const std::string& name, platform::Node& snake,
                                           const platform::MeshRenderer& bodyRenderer,
                                           const platform::Mesh& body, int ringSize, int startIndex,
                                           int count) {
    platform::Node* parent = snake.Parent();
    if (!parent || !snake.GetScene())
        return nullptr;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        platform::Node& spare = *parent->Child(i);
        if (!IsSpare(spare))
            continue;
        auto* filter = spare.GetComponent<platform::MeshFilter>();
        auto* renderer = spare.GetComponent<platform::MeshRenderer>();
        if (!filter || !renderer || !filter->HasMeshFromCode())
            continue;
        // Failure depends on the body and the range, not on this spare, so trying the next one
        // would not help.
        if (!FillMeshPart(body, ringSize, startIndex, count, *filter->GetMesh()))
            return nullptr;
        spare.SetName(name);
        PlacePiece(spare, snake);
        CopyMaterials(*renderer, bodyRenderer);
        // Activated last, when the mesh, name, place and materials are already set.
        spare.SetActive(true);
        return &spare;
    }
    return nullptr;
}

}  // namespace game
