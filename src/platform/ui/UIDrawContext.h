#pragma once
// Appends UI geometry to a DrawList2D. Graphics emit vertices in their node's local space
// (canvas units, y up); the context maps them to screen pixels (y down) through the current
// transform and opens a new batch only when the texture changes, so a frame of UI costs a
// handful of batches and, once the list is warm, no allocation.
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/render/DrawList2D.h"

namespace platform {

class Texture;

class UIDrawContext {
public:
    UIDrawContext(DrawList2D& list, float screenHeight)
        : _list(list), _screenHeight(screenHeight) {}

    // Local space of the graphic being drawn to the canvas' world space (pixels, y up).
    // With `projective` the matrix maps to clip space instead (a canvas placed in the 3D
    // world) and `viewport` is the screen size.
    void SetTransform(const glm::mat4& localToWorld);
    void SetProjectiveTransform(const glm::mat4& localToClip, glm::vec2 viewport);
    // Screen pixels per local unit along the local x axis at the origin, so text can be
    // rasterised at the size it appears.
    float PixelsPerUnit() const { return _pixelsPerUnit; }

    // Starts (or continues) the batch for `texture`; null is plain colour.
    void UseTexture(const Texture* texture);
    // Returns the index of the new vertex, for AddTriangle.
    std::uint32_t AddVertex(glm::vec2 localPos, glm::vec2 uv, const glm::vec4& color);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // An axis-aligned rectangle of the local space; uvMin is at `min`.
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                 const glm::vec4& color);

    DrawList2D& List() { return _list; }
    float ScreenHeight() const { return _screenHeight; }

private:
    glm::vec2 ToScreen(glm::vec2 p) const;

    DrawList2D& _list;
    float _screenHeight;
    glm::mat4 _matrix{1.0f};
    glm::vec2 _viewport{0.0f};
    bool _projective = false;
    float _pixelsPerUnit = 1.0f;
};

}  // namespace platform
