#pragma once
// Renders a scene with no window into a framebuffer object and reads it back: screenshots,
// and the pixel tests. Uses the GL context current on the thread when there is one (the
// window's), else creates its own surfaceless one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/GlFramebuffer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/OffscreenContext.h"

namespace platform {
class Scene;
}

namespace platform::gl {

class OffscreenRenderer {
public:
    // Null, with the reason in *error, when no GLES 3 context can be had.
    static std::unique_ptr<OffscreenRenderer> Create(int width, int height,
                                                     std::string* error = nullptr);
    ~OffscreenRenderer();

    int Width() const { return _framebuffer->Width(); }
    int Height() const { return _framebuffer->Height(); }
    // One frame of the scene into the framebuffer (the window's framebuffer is bound again
    // afterwards).
    void Render(Scene& scene);
    // RGBA, rows top to bottom.
    void ReadPixels(std::vector<std::uint8_t>& out) const;
    // The last frame as an RGB PNG. False (logged) when the file cannot be written.
    bool SavePng(const std::string& path) const;

    GlRenderer& Renderer() { return *_renderer; }

private:
    OffscreenRenderer() = default;

    std::unique_ptr<OffscreenContext> _context;  // null when borrowing the current one
    std::unique_ptr<GlRenderer> _renderer;
    std::unique_ptr<GlFramebuffer> _framebuffer;
};

// One frame of `scene` at width × height written to `path` as PNG. False (logged) on failure.
bool RenderToPng(Scene& scene, int width, int height, const std::string& path);

}  // namespace platform::gl
