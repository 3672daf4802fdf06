#pragma once
// A sound output: a fixed bank of voices, each playing one uploaded clip at a gain and a
// pitch, mixed by the output itself (on its own thread where it has one, never in the game's
// frame). The desktop output is OpenAL (platform/openal); the silent output keeps time for
// headless runs and tests. The browser build's OpenAL implements the same calls.
//
// Every call comes from the main thread. Voice numbers run 0..kVoices-1; a voice number out
// of range, or a clip id the output did not hand out, is ignored.
namespace platform {

struct AudioClip;

class IAudioBackend {
public:
    // No output mixes more than this many sounds at once.
    static constexpr int kVoices = 16;

    virtual ~IAudioBackend() = default;
    // Uploads a clip once, for any number of plays; returns its id, or -1 when refused.
    virtual int Upload(const AudioClip& clip) = 0;
    // Starts `clip` on `voice` from its beginning, replacing whatever the voice played.
    virtual void Start(int voice, int clip, float gain, float pitch, bool loop) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual void Stop(int voice) = 0;
    // Still sounding (a held voice counts as sounding).
    virtual bool IsPlaying(int voice) const = 0;
    // Holds every voice where it is, or lets them go on.
    virtual void SetPaused(bool paused) = 0;
    // Stops every voice and frees every uploaded clip; ids handed out before are void.
    virtual void Clear() = 0;
    // Once a frame, with the real seconds of the frame.
    virtual void Update(float realSeconds) = 0;
    // For the log: "OpenAL (device name)", "silent".
    virtual const char* Name() const = 0;
};

}  // namespace platform
