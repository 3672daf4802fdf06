/*
 * Draws textured, tinted triangle lists with one shader program and one vertex array, whose layout
 * the constructor fixes for good. Draw sets the blend, depth and cull state it needs, streams the
 * whole list into the two buffers and then issues one call per usable batch. DrawCover builds a
 * single quad in a reused list and hands it to Draw. The state is not put back afterwards, so
 * depth writes stay off until the caller turns them on.
 */
#include "platform/gl/GlOverlayPass.h"

#include <cstddef>

#include "platform/gl/GlShaderSources.h"

namespace platform::gl {
namespace {

// Works on the buffer bound to `target`, so that must be bound first. Doubling gives slack: a need
// of 100 bytes reserves 200, a later 150 fits, and 201 grows it to 402.
void Stream(GLenum target, std::size_t& capacity, const void* data, std::size_t bytes) {
    if (bytes > capacity)
        capacity = bytes * 2;
    // Orphaning: the previous contents may still be in use by queued draws.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

GlOverlayPass::GlOverlayPass() : _program("overlay", kOverlayVertex, kOverlayFragment) {
    _uScreen = _program.Uniform("u_screen");
    _uTex = _program.Uniform("u_tex");
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    // The element buffer binding and the attribute pointers below are recorded in this vertex
    // array. Stream replaces the storage but keeps the buffer names, so Draw never has to set them
    // again.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);
    // The quad's indices never change; DrawCover rewrites only the four vertices and the single
    // batch.
    _cover.vertices.resize(4);
    _cover.indices = {0, 1, 2, 0, 2, 3};
    _cover.batches.resize(1);
}

GlOverlayPass::~GlOverlayPass() {
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ibo);
}

int GlOverlayPass::Draw(const DrawList2D& list, int width, int height, GlTextureCache& textures,
                        std::uint64_t frame) {
    if (list.batches.empty() || list.vertices.empty() || list.indices.empty())
        return 0;
    // The list's own order decides what covers what, so depth is neither tested nor written.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program.Id());
    glUniform2f(_uScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(_uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    // Binding the vertex array restores the index buffer but not GL_ARRAY_BUFFER, which Stream
    // needs.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    Stream(GL_ARRAY_BUFFER, _vboBytes, list.vertices.data(),
           list.vertices.size() * sizeof(Vertex2D));
    Stream(GL_ELEMENT_ARRAY_BUFFER, _iboBytes, list.indices.data(),
           list.indices.size() * sizeof(std::uint32_t));
    int calls = 0;
    const auto total = static_cast<std::uint32_t>(list.indices.size());
    for (const Batch2D& b : list.batches) {
        if (b.indexCount == 0 || b.firstIndex >= total)
            continue;
        // Clamps a batch to the list's end without adding, which could overflow: with 12 indices,
        // a batch of 9 starting at 6 draws 6.
        const std::uint32_t count =
            b.indexCount <= total - b.firstIndex ? b.indexCount : total - b.firstIndex;
        glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture, frame));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(b.firstIndex) *
                                                     sizeof(std::uint32_t)));
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

void GlOverlayPass::DrawCover(const Texture& texture, const glm::vec4& tint, int width, int height,
                              GlTextureCache& textures, std::uint64_t frame) {
    // Crop the picture's longer side (relative to the target) so it fills without stretching.
    float screenAspect = static_cast<float>(width) / static_cast<float>(height);
    float texAspect = static_cast<float>(texture.Width()) / static_cast<float>(texture.Height());
    glm::vec2 uvMin(0.0f), uvMax(1.0f);
    // A square picture on a 1600x900 target takes the other branch: keep is 0.5625, so v runs from
    // 0.21875 to 0.78125 and u stays whole.
    if (texAspect > screenAspect) {
        float keep = screenAspect / texAspect;
        uvMin.x = 0.5f - keep * 0.5f;
        uvMax.x = 0.5f + keep * 0.5f;
    } else {
        float keep = texAspect / screenAspect;
        uvMin.y = 0.5f - keep * 0.5f;
        uvMax.y = 0.5f + keep * 0.5f;
    }
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    _cover.vertices[0] = Vertex2D{{0, 0}, {uvMin.x, uvMin.y}, tint};
    _cover.vertices[1] = Vertex2D{{w, 0}, {uvMax.x, uvMin.y}, tint};
    _cover.vertices[2] = Vertex2D{{w, h}, {uvMax.x, uvMax.y}, tint};
    _cover.vertices[3] = Vertex2D{{0, h}, {uvMin.x, uvMax.y}, tint};
    // The list keeps this pointer after the call, but it is replaced before the next Draw reads
    // it.
    _cover.batches[0] = Batch2D{&texture, 0, 6};
    Draw(_cover, width, height, textures, frame);
}

}  // namespace platform::gl
