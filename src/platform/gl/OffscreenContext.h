#pragma once
// A GLES 3 context with no window and no display server: EGL on Mesa's surfaceless platform,
// with no config and no surface (draw into a framebuffer object). Made current on creation
// and on the calling thread only.
#include <memory>
#include <string>

namespace platform::gl {

class OffscreenContext {
public:
    // Null (with the reason in *error) when the platform offers no such context.
    static std::unique_ptr<OffscreenContext> Create(std::string* error = nullptr);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool MakeCurrent();
    // The GL_RENDERER string, for logs.
    std::string RendererName() const;

    // Whether any GL context is current on this thread (an SDL window's, say).
    static bool AnyCurrent();

private:
    OffscreenContext() = default;
    void* _display = nullptr;
    void* _context = nullptr;
};

}  // namespace platform::gl
