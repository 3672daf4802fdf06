#pragma once
// An offscreen render target: RGBA8 colour and 24-bit depth renderbuffers in a framebuffer
// object, with a read-back that returns rows top to bottom.
#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

namespace platform::gl {

class GlFramebuffer {
public:
    // Throws std::runtime_error when the driver refuses the framebuffer.
    GlFramebuffer(int width, int height);
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    void Bind() const;

    // RGBA bytes, rows top to bottom (glReadPixels gives them bottom-up). `out` is resized.
    void ReadPixels(std::vector<std::uint8_t>& out) const;
    // The same from whatever framebuffer is bound for reading (a window's back buffer).
    static void ReadBound(int width, int height, std::vector<std::uint8_t>& out);

private:
    int _width;
    int _height;
    GLuint _fbo = 0;
    GLuint _color = 0;
    GLuint _depth = 0;
};

}  // namespace platform::gl
