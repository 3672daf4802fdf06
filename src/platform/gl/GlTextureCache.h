#pragma once
// GPU copies of CPU textures, keyed by address and re-uploaded when Version() changes (same
// size: in place). Null textures resolve to a 1×1 white texture, so "no texture" multiplies
// by one. Entries not used for a while are dropped.
#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>

#include "platform/render/Texture.h"

namespace platform::gl {

class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    GLuint Get(const Texture* texture, std::uint64_t frame);
    GLuint White() const { return _white; }
    void Collect(std::uint64_t frame, std::uint64_t maxAge);
    std::uint64_t Uploads() const { return _uploads; }

private:
    struct Entry {
        GLuint id = 0;
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsedFrame = 0;
    };
    void Upload(const Texture& texture, Entry& e);

    std::unordered_map<const Texture*, Entry> _textures;
    GLuint _white = 0;
    std::uint64_t _uploads = 0;
};

}  // namespace platform::gl
