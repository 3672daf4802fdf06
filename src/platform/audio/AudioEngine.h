#pragma once
// The game's sound mixer policy over one output: clips uploaded once, at most
// IAudioBackend::kVoices sounds at a time (a new sound takes the oldest effect's voice when all
// are busy; music is taken only when nothing else is left), two buses (effects and music) with
// their own gains and ducking, per-voice fades for crossfades, and the pause that follows the
// game's (Time::Paused, set when the window loses focus).
//
// Main thread only. Play, Fade, Stop and Update allocate nothing: voices are a fixed table.
// Gains are linear (0..1); a voice sounds at its own gain × its bus's gain × the bus's duck.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/IAudioBackend.h"

namespace platform {

struct AudioClip;

enum class AudioBus { Effects = 0, Music = 1 };

// One started sound. It goes stale when the sound ends or its voice is taken by another.
struct VoiceHandle {
    int voice = -1;
    std::uint32_t serial = 0;
    bool Valid() const { return voice >= 0; }
};

class AudioEngine {
public:
    // Without an output the engine plays through a SilentAudioBackend.
    explicit AudioEngine(std::unique_ptr<IAudioBackend> output = nullptr);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    IAudioBackend& Output() { return *_output; }
    const IAudioBackend& Output() const { return *_output; }

    // Uploads a clip; returns its id for Play, or -1 when the output refuses it.
    int AddClip(const AudioClip& clip);
    // Stops every sound and forgets every clip (a game scene's clips go with it).
    void Clear();
    // Length at normal pitch of an added clip (0 for an unknown id).
    double ClipSeconds(int clip) const;

    // Starts a clip from its beginning. Returns a stale handle (nothing starts) while paused
    // or for an unknown clip.
    VoiceHandle Play(int clip, AudioBus bus, float gain, float pitch = 1.0f, bool loop = false);
    void Stop(VoiceHandle handle);
    bool IsPlaying(VoiceHandle handle) const;
    // Takes the voice's own gain to `gain` in `seconds` of real time; `stopAtEnd` ends it there.
    void Fade(VoiceHandle handle, float gain, float seconds, bool stopAtEnd = false);
    // The gain the output is given for this voice now (0 for a stale handle).
    float OutputGain(VoiceHandle handle) const;

    void SetBusGain(AudioBus bus, float gain);
    // Brings the bus down to `level` within `fadeSeconds`, holds it `holdSeconds`, then brings
    // it back within `fadeSeconds`. A new duck replaces the one running.
    void Duck(AudioBus bus, float level, float holdSeconds, float fadeSeconds);
    float BusLevel(AudioBus bus) const;

    // Once a frame with real seconds: follows the game's pause, moves fades and ducks, frees
    // the voices whose sounds have ended.
    void Update(float realSeconds);
    bool IsPaused() const { return _paused; }
    int ActiveVoices() const;
    // Sounds cut short to make room for newer ones, since start.
    long long StolenVoices() const { return _stolen; }

private:
    struct Voice {
        bool active = false;
        int clip = -1;
        AudioBus bus = AudioBus::Effects;
        std::uint32_t serial = 0;
        std::uint64_t started = 0;
        float gain = 0.0f;
        float fadeTarget = 0.0f;
        float fadeRate = 0.0f;  // gain per second; 0 = no fade
        bool stopAtEnd = false;
    };
    struct Bus {
        float gain = 1.0f;
        float duck = 1.0f;
        float duckLevel = 1.0f;
        float duckHold = 0.0f;
        float duckRate = 0.0f;  // level per second while moving
    };

    const Voice* Find(VoiceHandle handle) const;
    Voice* Find(VoiceHandle handle);
    int PickVoice();
    void Release(int voice);
    float Effective(const Voice& v) const;
    void PushGains();

    std::unique_ptr<IAudioBackend> _output;
    std::vector<double> _clipSeconds;  // by clip id of this engine
    std::vector<int> _outputClips;     // the output's id of each clip
    Voice _voices[IAudioBackend::kVoices];
    Bus _buses[2];
    std::uint32_t _serial = 0;
    std::uint64_t _order = 0;
    long long _stolen = 0;
    bool _paused = false;
};

}  // namespace platform
