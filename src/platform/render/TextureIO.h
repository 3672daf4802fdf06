#pragma once
// PNG files in and out (through stb). Loaded textures are RGBA, rows top to bottom.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

namespace TextureIO {

// Throws DataError naming the file when it cannot be read or decoded.
std::shared_ptr<Texture> LoadPng(const std::string& path);
// `source` names the data in the error message.
std::shared_ptr<Texture> LoadPngFromMemory(const std::uint8_t* data, std::size_t size,
                                           const std::string& source);

// Writes 8-bit pixels with `channels` (3 = RGB, 4 = RGBA) per pixel. Rows are `stride` bytes
// apart (0: tightly packed); with bottomUp the first row in memory is the bottom of the
// picture, as glReadPixels returns it. Returns false (and logs why) when the file cannot be
// written.
bool WritePng(const std::string& path, int width, int height, int channels,
              const std::uint8_t* pixels, int stride = 0, bool bottomUp = false);
bool WritePng(const std::string& path, const Texture& texture);

// Encodes to PNG bytes in memory (same layout rules as WritePng); empty on failure.
std::vector<std::uint8_t> EncodePng(int width, int height, int channels, const std::uint8_t* pixels,
                                    int stride = 0, bool bottomUp = false);

}  // namespace TextureIO
}  // namespace platform
