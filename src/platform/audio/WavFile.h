#pragma once
// Reads RIFF WAVE files holding uncompressed PCM (8- or 16-bit, mono or stereo) into clips.
// Anything else (another encoding, a truncated chunk, no samples) is a DataError that names
// the file and the part of it at fault; a reader never returns a half-read clip.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace platform {

class WavFile {
public:
    WavFile() = delete;
    static AudioClip Read(const std::filesystem::path& file);
    // `where` names the data in error messages (the file it came from).
    static AudioClip Parse(std::string_view bytes, const std::string& where);
    // The bytes of a 16-bit PCM file holding `clip` (tools and tests write clips with it).
    static std::string Encode(const AudioClip& clip);
};

}  // namespace platform
