/*
 * Decodes image bytes into RGBA Textures and encodes pixel buffers as PNG through stb. LoadPng
 * reads the whole file and hands it to LoadPngFromMemory. On the way out, WritePng calls
 * EncodePng, which packs the rows and collects stb's output in a vector before a file is opened.
 * Loading reports failure by throwing DataError, encoding by an empty vector, and WritePng by a
 * log line and false.
 */
#include "platform/render/TextureIO.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace platform {
namespace TextureIO {
namespace {

// Packs rows top to bottom, which is what stb writes.
std::vector<std::uint8_t> TopDownRows(int width, int height, int channels,
                                      const std::uint8_t* pixels, int stride, bool bottomUp) {
    const std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    // A stride larger than the row skips padding: 5 RGB pixels are 15 bytes, so rows aligned to 4
    // bytes need stride 16.
    const std::size_t step = stride > 0 ? static_cast<std::size_t>(stride) : row;
    std::vector<std::uint8_t> out(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // With height 3 and bottomUp, output rows 0, 1, 2 come from source rows 2, 1, 0.
        int src = bottomUp ? height - 1 - y : y;
        std::memcpy(out.data() + row * static_cast<std::size_t>(y),
                    pixels + step * static_cast<std::size_t>(src), row);
    }
    return out;
}

// stb's write callback; `context` is the vector EncodePng passes, and appending keeps the result
// whole however many calls stb makes.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool ValidLayout(int width, int height, int channels) {
    return width > 0 && height > 0 && (channels == 3 || channels == 4);
}

}  // namespace

std::shared_ptr<Texture> LoadPngFromMemory(const std::uint8_t* data, std::size_t size,
                                           const std::string& source) {
    int w = 0, h = 0, n = 0;
    // The last argument makes stb expand the pixels to 4 channels whatever the file holds, so the
    // copy below can count on 4 bytes a pixel; `n` only receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!pixels) {
        throw DataError(source + ": cannot decode image (" + stbi_failure_reason() + ")");
    }
    auto tex = std::make_shared<Texture>(w, h);
    std::memcpy(tex->Pixels(), pixels,
                static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    stbi_image_free(pixels);
    tex->name = source;
    // The constructor took a version while the pixels were still zero; this one stands for the
    // decoded image.
    tex->MarkDirty();
    return tex;
}

std::shared_ptr<Texture> LoadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw DataError(path + ": cannot open image file");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return LoadPngFromMemory(bytes.data(), bytes.size(), path);
}

std::vector<std::uint8_t> EncodePng(int width, int height, int channels, const std::uint8_t* pixels,
                                    int stride, bool bottomUp) {
    std::vector<std::uint8_t> out;
    if (!ValidLayout(width, height, channels) || !pixels)
        return out;
    std::vector<std::uint8_t> rows = TopDownRows(width, height, channels, pixels, stride, bottomUp);
    if (!stbi_write_png_to_func(AppendBytes, &out, width, height, channels, rows.data(),
                                width * channels)) {
        // Drops bytes already appended, so that empty reliably means failure to WritePng.
        out.clear();
    }
    return out;
}

bool WritePng(const std::string& path, int width, int height, int channels,
              const std::uint8_t* pixels, int stride, bool bottomUp) {
    std::vector<std::uint8_t> png = EncodePng(width, height, channels, pixels, stride, bottomUp);
    if (png.empty()) {
        Log::Error("cannot encode a {}x{} image with {} channels for {}", width, height, channels,
                   path);
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open leaves the stream in a failed state too, so this one test covers both opening
    // and writing.
    if (!out) {
        Log::Error("cannot write image file {}", path);
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, const Texture& texture) {
    return WritePng(path, texture.Width(), texture.Height(), 4, texture.Pixels());
}

}  // namespace TextureIO
}  // namespace platform
