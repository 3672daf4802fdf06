/*
 * Projects local-space geometry to screen pixels and appends it to one draw list. A caller sets a
 * transform, then a texture, then adds vertices and triangles. Each vertex is projected when it is
 * added, so a later transform leaves it alone, and each triangle is counted in the last batch.
 */
#include "platform/ui/UIDrawContext.h"

namespace platform {

void UIDrawContext::SetTransform(const glm::mat4& localToWorld) {
    _matrix = localToWorld;
    _projective = false;
    _pixelsPerUnit = glm::length(glm::vec2(localToWorld[0]));
}

void UIDrawContext::SetProjectiveTransform(const glm::mat4& localToClip, glm::vec2 viewport) {
    _matrix = localToClip;
    _viewport = viewport;
    _projective = true;
    // Measured through ToScreen, so the matrix, viewport and projective flag must be set before
    // this line.
    _pixelsPerUnit = glm::length(ToScreen({1.0f, 0.0f}) - ToScreen({0.0f, 0.0f}));
}

void UIDrawContext::UseTexture(const Texture* texture) {
    if (!_list.batches.empty() && _list.batches.back().texture == texture)
        return;
    // A batch that has no indices yet is retargeted, so switching textures without drawing leaves
    // no empty batch behind.
    if (!_list.batches.empty() && _list.batches.back().indexCount == 0) {
        _list.batches.back().texture = texture;
        return;
    }
    Batch2D batch;
    batch.texture = texture;
    batch.firstIndex = static_cast<std::uint32_t>(_list.indices.size());
    batch.indexCount = 0;
    _list.batches.push_back(batch);
}

glm::vec2 UIDrawContext::ToScreen(glm::vec2 p) const {
    glm::vec4 v = _matrix * glm::vec4(p, 0.0f, 1.0f);
    if (_projective) {
        float w = v.w != 0.0f ? v.w : 1e-6f;
        glm::vec2 ndc(v.x / w, v.y / w);
        // Clip y points up and pixel y down: in an 800 by 600 viewport, ndc (0, 1) lands on (400,
        // 0).
        return {(ndc.x * 0.5f + 0.5f) * _viewport.x, (0.5f - ndc.y * 0.5f) * _viewport.y};
    }
    return {v.x, _screenHeight - v.y};
}

std::uint32_t UIDrawContext::AddVertex(glm::vec2 localPos, glm::vec2 uv, const glm::vec4& color) {
    auto index = static_cast<std::uint32_t>(_list.vertices.size());
    _list.vertices.push_back(Vertex2D{ToScreen(localPos), uv, color});
    return index;
}

void UIDrawContext::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (_list.batches.empty())
        UseTexture(nullptr);
    _list.indices.push_back(a);
    _list.indices.push_back(b);
    _list.indices.push_back(c);
    _list.batches.back().indexCount += 3;
}

void UIDrawContext::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                            const glm::vec4& color) {
    std::uint32_t a = AddVertex({min.x, min.y}, {uvMin.x, uvMin.y}, color);
    std::uint32_t b = AddVertex({max.x, min.y}, {uvMax.x, uvMin.y}, color);
    std::uint32_t c = AddVertex({max.x, max.y}, {uvMax.x, uvMax.y}, color);
    std::uint32_t d = AddVertex({min.x, max.y}, {uvMin.x, uvMax.y}, color);
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

}  // namespace platform
