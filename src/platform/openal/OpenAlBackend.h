#pragma once
// OpenAL output: one context on a device, one source per voice, one buffer per uploaded clip.
// OpenAL mixes on its own thread; these calls only set source state. Pausing holds the
// sources that were playing and resumes exactly those.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/IAudioBackend.h"

namespace platform {

class OpenAlBackend final : public IAudioBackend {
public:
    // The default device, or null (with the reason in `why`) when none opens.
    static std::unique_ptr<OpenAlBackend> Open(std::string& why);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    int Upload(const AudioClip& clip) override;
    void Start(int voice, int clip, float gain, float pitch, bool loop) override;
    void SetGain(int voice, float gain) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetPaused(bool paused) override;
    void Clear() override;
    void Update(float) override {}
    const char* Name() const override { return _name.c_str(); }

private:
    OpenAlBackend() = default;
    static bool Valid(int voice) { return voice >= 0 && voice < kVoices; }

    void* _device = nullptr;
    void* _context = nullptr;
    unsigned _sources[kVoices] = {};
    std::vector<unsigned> _buffers;
    bool _held[kVoices] = {};
    bool _paused = false;
    std::string _name;
};

}  // namespace platform
