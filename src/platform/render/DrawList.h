#pragma once
// What one camera draws in one frame, in draw order: opaque items first (render queue, then
// front to back), then transparent ones (render queue, then back to front). Built by
// RenderWorld::BuildDrawList into a list the renderer keeps, so a warm list allocates nothing.
// Pointers are valid until the scene changes (the end of the frame at the latest).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/MaterialProperties.h"

namespace platform {

class Camera;
class Material;
class Mesh;
class MeshRenderer;

struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    std::uint32_t submesh = 0;
    const Material* material = nullptr;
    const MaterialPropertyBlock* block = nullptr;  // null: no per-renderer overrides
    glm::mat4 model{1.0f};
    float depth = 0.0f;  // of the world bounds' centre along the camera's forward axis
    int queue = 0;
    std::uint32_t order = 0;  // registration order, breaks ties so sorting is deterministic
};

struct DrawList {
    const Camera* camera = nullptr;
    int width = 0;
    int height = 0;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    std::vector<DrawItem> items;
    std::size_t firstTransparent = 0;  // items from here on are blended

    void Clear() {
        camera = nullptr;
        items.clear();
        firstTransparent = 0;
    }
};

}  // namespace platform
