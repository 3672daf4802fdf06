#pragma once
// Draws 2D lists in screen space (pixels, y down), alpha blended over whatever is in the
// target, with no depth test. Also used for the flat background picture behind a scene.
// Vertices and indices stream through buffers that only grow.
#include <GLES3/gl3.h>

#include <glm/glm.hpp>

#include "platform/gl/GlProgram.h"
#include "platform/gl/GlTextureCache.h"
#include "platform/render/DrawList2D.h"

namespace platform::gl {

class GlOverlayPass {
public:
    GlOverlayPass();
    ~GlOverlayPass();
    GlOverlayPass(const GlOverlayPass&) = delete;
    GlOverlayPass& operator=(const GlOverlayPass&) = delete;

    // Returns the number of draw calls made.
    int Draw(const DrawList2D& list, int width, int height, GlTextureCache& textures,
             std::uint64_t frame);
    // `texture` covering the whole target, cropped to keep its aspect (centred), tinted.
    void DrawCover(const Texture& texture, const glm::vec4& tint, int width, int height,
                   GlTextureCache& textures, std::uint64_t frame);

private:
    GlProgram _program;
    GLint _uScreen = -1;
    GLint _uTex = -1;
    GLuint _vao = 0;
    GLuint _vbo = 0;
    GLuint _ibo = 0;
    std::size_t _vboBytes = 0;
    std::size_t _iboBytes = 0;
    DrawList2D _cover;  // scratch list for DrawCover
};

}  // namespace platform::gl
