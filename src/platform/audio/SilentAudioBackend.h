#pragma once
// The output with no device: plays nothing, but keeps each voice's time as a device would (a
// clip lasts its length divided by its pitch; held voices do not advance), so the game and
// its tests see the same voices start, end and be stolen as they would with a speaker.
#include <vector>

#include "platform/audio/IAudioBackend.h"

namespace platform {

class SilentAudioBackend final : public IAudioBackend {
public:
    int Upload(const AudioClip& clip) override;
    void Start(int voice, int clip, float gain, float pitch, bool loop) override;
    void SetGain(int voice, float gain) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetPaused(bool paused) override { _paused = paused; }
    void Clear() override;
    void Update(float realSeconds) override;
    const char* Name() const override { return "silent"; }

    bool IsPaused() const { return _paused; }
    float Gain(int voice) const;
    // Seconds of the voice's clip still to play (0 when it is silent).
    double Remaining(int voice) const;

private:
    struct Voice {
        bool playing = false;
        bool loop = false;
        float gain = 0.0f;
        double remaining = 0.0;
    };
    static bool Valid(int voice) { return voice >= 0 && voice < kVoices; }

    std::vector<double> _clipSeconds;
    Voice _voices[kVoices];
    bool _paused = false;
};

}  // namespace platform
