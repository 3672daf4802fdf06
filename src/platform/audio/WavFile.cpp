/*
 * Turns the bytes of a RIFF WAVE file into an AudioClip of 16-bit samples, and a clip back into
 * such bytes. Read loads the whole file and hands it to Parse, which walks the chunks in file
 * order, takes the format from the fmt chunk and returns at the first data chunk. Each rejection
 * goes through Fail, which throws a DataError. Encode writes the plain 44-byte header followed by
 * the samples.
 */
#include "platform/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/Errors.h"

namespace platform {

namespace {

// Reads four bytes, lowest first, whatever the byte order of the machine. It checks no bounds, so
// the caller must know that at + 4 lies within the data.
std::uint32_t U32(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) {
        // Where plain char is signed, a byte of 0xFF would widen to 0xFFFFFFFF and swamp the other
        // bytes; going through unsigned char keeps it at 255.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i]));
    };
    return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}

std::uint16_t U16(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at + i]));
    };
    return static_cast<std::uint16_t>(u(0) | (u(1) << 8));
}

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw DataError(where + ": " + what);
}

}  // namespace

AudioClip WavFile::Read(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload does not throw on a path that cannot be queried, so that case ends
    // as a DataError too.
    if (!std::filesystem::is_regular_file(file, ec))
        Fail(file.string(), "no such file");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        Fail(file.string(), "cannot be opened");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(bytes, file.string());
}

AudioClip WavFile::Parse(std::string_view b, const std::string& where) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
        Fail(where, "header: not a RIFF WAVE file");
    AudioClip clip;
    int bits = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    // Each pass needs a full 8-byte chunk header; fewer bytes left over at the end are ignored.
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        std::uint32_t size = U32(b, at + 4);
        std::size_t body = at + 8;
        // The loop condition keeps body within the data, so this subtraction cannot wrap, whereas
        // body + size could where size_t has 32 bits.
        if (size > b.size() - body)
            Fail(where, "chunk '" + std::string(id) + "': runs past the end of the file");
        if (id == "fmt ") {
            // The fields read below end at byte 16 of the chunk, the last being the bit depth at
            // offset 14.
            if (size < 16)
                Fail(where, "fmt: chunk too short");
            std::uint16_t encoding = U16(b, body);
            // 0xFFFE (extensible) carries PCM too; its sub-format is not checked further.
            if (encoding != 1 && encoding != 0xFFFE)
                Fail(where, "fmt: encoding " + std::to_string(encoding) + " is not PCM");
            clip.channels = U16(b, body + 2);
            clip.sampleRate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
            if (clip.channels < 1 || clip.channels > 2)
                Fail(where,
                     "fmt: " + std::to_string(clip.channels) + " channels (1 or 2 are read)");
            if (bits != 8 && bits != 16)
                Fail(where, "fmt: " + std::to_string(bits) + "-bit samples (8 or 16 are read)");
            if (clip.sampleRate < 1000 || clip.sampleRate > 192000)
                Fail(where, "fmt: sample rate " + std::to_string(clip.sampleRate));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                Fail(where, "data: comes before the fmt chunk");
            // The fmt checks have passed by now, so the width is 1 or 2 and the divisions below
            // are never by zero.
            const std::size_t width = static_cast<std::size_t>(bits / 8);
            const std::size_t count = size / width;
            // Samples of both channels are counted together: 6 bytes of 16-bit stereo give 3
            // samples, which is one and a half frames and fails.
            if (count == 0 || count % static_cast<std::size_t>(clip.channels) != 0)
                Fail(where, "data: " + std::to_string(size) + " bytes do not make whole frames");
            clip.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                if (width == 2) {
                    clip.samples[i] = static_cast<std::int16_t>(U16(b, body + 2 * i));
                } else {
                    // 8-bit WAVE samples are unsigned around 128.
                    int v = static_cast<unsigned char>(b[body + i]) - 128;
                    // Scales to the 16-bit range: byte 0 becomes -32768, 128 becomes 0 and 255
                    // becomes 32512.
                    clip.samples[i] = static_cast<std::int16_t>(v * 256);
                }
            }
            return clip;
        }
        // Chunks are padded to an even size.
        at = body + size + (size & 1u);
    }
    Fail(where, haveFormat ? "data: no sample chunk" : "fmt: no format chunk");
}

std::string WavFile::Encode(const AudioClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 44 - 8 = 36, plus the samples.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(clip.channels));
    Put32(out, static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(out, static_cast<std::uint32_t>(clip.sampleRate * clip.channels * 2));
    Put16(out, static_cast<std::uint16_t>(clip.channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (std::int16_t s : clip.samples)
        Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace platform
