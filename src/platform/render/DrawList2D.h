#pragma once
// Screen-space overlay geometry (the UI). Producers append vertices and indices and close a
// batch whenever the texture changes; the renderer draws the batches in order, alpha
// blended, on top of the 3D scene. Positions are pixels of the render target with the origin
// at the top-left corner and y pointing down. Clear() keeps capacity so a list refilled
// every frame allocates nothing once warm.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace platform {

class Texture;

struct Vertex2D {
    glm::vec2 pos;    // pixels, origin top-left, y down
    glm::vec2 uv;     // (0, 0) = the texture's first (top) row, left column
    glm::vec4 color;  // straight (not premultiplied) alpha, multiplied with the texture
};

struct Batch2D {
    const Texture* texture = nullptr;  // null draws plain white (colour only)
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch2D> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    bool Empty() const { return batches.empty(); }
};

}  // namespace platform
