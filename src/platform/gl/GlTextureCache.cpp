/*
 * Turns CPU textures into GL texture names on demand. Get finds or creates the entry, calls Upload
 * if it has no GL texture or an outdated version, and stamps it with the frame; Collect later
 * judges age by that stamp. Upload leaves its texture bound but a cache hit binds nothing, so
 * callers must bind the returned name themselves.
 */
#include "platform/gl/GlTextureCache.h"

namespace platform::gl {

GlTextureCache::GlTextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with its single level this texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [tex, e] : _textures)
        glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &_white);
}

GLuint GlTextureCache::Get(const Texture* texture, std::uint64_t frame) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0)
        return _white;
    Entry& e = _textures[texture];
    if (e.id == 0 || e.version != texture->Version())
        Upload(*texture, e);
    e.lastUsedFrame = frame;
    return e.id;
}

void GlTextureCache::Upload(const Texture& t, Entry& e) {
    if (e.id == 0)
        glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A new entry has size 0 × 0 and Get rejects empty textures, so the first upload takes the
    // other branch, which allocates the storage.
    if (e.width == t.Width() && e.height == t.Height()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.Width(), t.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        t.Pixels());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, t.Pixels());
        e.width = t.Width();
        e.height = t.Height();
    }
    const bool nearest = t.filter == TextureFilter::Nearest;
    GLint minFilter = nearest ? GL_NEAREST : GL_LINEAR;
    if (t.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        minFilter = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.version = t.Version();
    ++_uploads;
}

void GlTextureCache::Collect(std::uint64_t frame, std::uint64_t maxAge) {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // The subtraction is unsigned, so frame must not be behind the stamp. With maxAge 60, an
        // entry last used in frame 100 survives frame 160 and goes in 161.
        if (frame - it->second.lastUsedFrame > maxAge) {
            glDeleteTextures(1, &it->second.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::gl
