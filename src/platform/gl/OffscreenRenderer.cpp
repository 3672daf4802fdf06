/*
 * Pairs a GlRenderer with a framebuffer, so a scene can be drawn by one call and read back by
 * later ones. Create settles the context first, because both GL objects need a current one to be
 * built. Render then fills the framebuffer, and ReadPixels and SavePng read whatever the last
 * Render left there. RenderToPng runs the whole chain once.
 */
#include "platform/gl/OffscreenRenderer.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/TextureIO.h"

namespace platform::gl {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height,
                                                             std::string* error) {
    std::unique_ptr<OffscreenRenderer> out(new OffscreenRenderer());
    if (!OffscreenContext::AnyCurrent()) {
        out->_context = OffscreenContext::Create(error);
        if (!out->_context)
            return nullptr;
    }
    try {
        out->_renderer = std::make_unique<GlRenderer>();
        out->_framebuffer = std::make_unique<GlFramebuffer>(width, height);
    } catch (const std::exception& e) {
        // Construction failures arrive as exceptions and leave as null plus a message; out cleans
        // up what was already built.
        if (error)
            *error = e.what();
        return nullptr;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return out;
}

OffscreenRenderer::~OffscreenRenderer() {
    // GL objects go before the context that owns them.
    _framebuffer.reset();
    _renderer.reset();
    _context.reset();
}

void OffscreenRenderer::Render(Scene& scene) {
    // Another context may have become current since Create. A borrowed context is not rebound
    // here, so the caller must have it current.
    if (_context)
        _context->MakeCurrent();
    _framebuffer->Bind();
    _renderer->Render(scene, RenderTarget{Width(), Height()});
    glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void OffscreenRenderer::ReadPixels(std::vector<std::uint8_t>& out) const {
    _framebuffer->ReadPixels(out);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

bool OffscreenRenderer::SavePng(const std::string& path) const {
    std::vector<std::uint8_t> rgba;
    ReadPixels(rgba);
    // RGB: the alpha of a framebuffer says nothing about the picture.
    std::vector<std::uint8_t> rgb(rgba.size() / 4 * 3);
    // Drops every fourth byte: pixel 2 is read from bytes 8 to 10 and written to 6 to 8.
    for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    return TextureIO::WritePng(path, Width(), Height(), 3, rgb.data());
}

bool RenderToPng(Scene& scene, int width, int height, const std::string& path) {
    std::string error;
    auto renderer = OffscreenRenderer::Create(width, height, &error);
    if (!renderer) {
        Log::Error("cannot render {}: {}", path, error);
        return false;
    }
    renderer->Render(scene);
    return renderer->SavePng(path);
}

}  // namespace platform::gl
