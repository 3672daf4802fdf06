/*
 * Offscreen render target with color and depth renderbuffers, whose pixels can be read back as
 * tightly packed RGBA rows, top row first. Construction, use and destruction need a current GL
 * context. ReadPixels selects this target for reading and hands over to ReadBound, which copies
 * from whatever framebuffer is bound for reading.
 */
#include "platform/gl/GlFramebuffer.h"

#include <fmt/format.h>
#include <cstring>
#include <stdexcept>

namespace platform::gl {

GlFramebuffer::GlFramebuffer(int width, int height) : _width(width), _height(height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument(
            fmt::format("framebuffer size {}x{} is not positive", width, height));
    }
    glGenFramebuffers(1, &_fbo);
    glGenRenderbuffers(1, &_color);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The destructor does not run when the constructor throws, so the objects are deleted here.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &_fbo);
        glDeleteRenderbuffers(1, &_color);
        glDeleteRenderbuffers(1, &_depth);
        throw std::runtime_error(
            fmt::format("framebuffer {}x{} incomplete (0x{:x})", width, height, status));
    }
}

GlFramebuffer::~GlFramebuffer() {
    glDeleteFramebuffers(1, &_fbo);
    glDeleteRenderbuffers(1, &_color);
    glDeleteRenderbuffers(1, &_depth);
}

void GlFramebuffer::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
}

void GlFramebuffer::ReadPixels(std::vector<std::uint8_t>& out) const {
    // Binds the read target alone, so drawing still goes to the framebuffer bound before.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    ReadBound(_width, _height, out);
}

void GlFramebuffer::ReadBound(int width, int height, std::vector<std::uint8_t>& out) {
    const std::size_t row = static_cast<std::size_t>(width) * 4u;
    out.resize(row * static_cast<std::size_t>(height));
    // With a pack alignment of 8, a width of 3 would pad its 12-byte rows to 16 and overrun the
    // buffer. The setting stays at 1 afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // Bottom-up to top-down, in place.
    std::vector<std::uint8_t> tmp(row);
    // An odd height leaves the middle row in place: height 5 swaps rows 0 and 4, then 1 and 3.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = out.data() + row * static_cast<std::size_t>(y);
        std::uint8_t* b = out.data() + row * static_cast<std::size_t>(height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

}  // namespace platform::gl
