#pragma once
// A decoded sound: interleaved signed 16-bit samples at one rate, mono or stereo. Clips are
// decoded once at load and handed to the output whole; nothing is decoded while playing.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct AudioClip {
    std::string name;
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    // Sample frames (one sample per channel).
    std::size_t Frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    // Playing time at normal pitch, in seconds.
    double Seconds() const {
        return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0;
    }
};

}  // namespace platform
