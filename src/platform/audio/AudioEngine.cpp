/*
 * Mixes a fixed set of voices over an audio backend, with gain fades per voice and ducking per
 * bus. Play claims a voice and returns a handle holding its index and serial; later calls go
 * through Find, which turns away handles whose voice has ended or been reused. Update must run
 * regularly: it picks up the pause state, moves ducks and fades along, frees finished voices and
 * sends the resulting gains to the backend.
 */
#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Time.h"

namespace platform {

namespace {

// Stops exactly on the target, 0.95 towards 1 by 0.1 giving 1, so Update can test for the end of a
// fade with ==.
float MoveTowards(float value, float target, float step) {
    if (value < target)
        return std::min(value + step, target);
    return std::max(value - step, target);
}

}  // namespace

// A null output is replaced by the silent backend, so the other methods use _output without
// checking it.
AudioEngine::AudioEngine(std::unique_ptr<IAudioBackend> output)
    : _output(output ? std::move(output) : std::make_unique<SilentAudioBackend>()) {}

AudioEngine::~AudioEngine() {
    for (int i = 0; i < IAudioBackend::kVoices; ++i) {
        if (_voices[i].active)
            _output->Stop(i);
    }
}

// Callers get an index into the two parallel vectors, not the backend's own id. A failed upload
// adds to neither, which keeps them in step.
int AudioEngine::AddClip(const AudioClip& clip) {
    int id = _output->Upload(clip);
    if (id < 0)
        return -1;
    _clipSeconds.push_back(clip.Seconds());
    _outputClips.push_back(id);
    return static_cast<int>(_outputClips.size()) - 1;
}

// The serial counter is not reset, so handles from before the call cannot match voices started
// later. Clip indices do start again at 0, so old ones must not be kept.
void AudioEngine::Clear() {
    for (Voice& v : _voices)
        v = Voice{};
    _output->Clear();
    _clipSeconds.clear();
    _outputClips.clear();
}

double AudioEngine::ClipSeconds(int clip) const {
    if (clip < 0 || clip >= static_cast<int>(_clipSeconds.size()))
        return 0.0;
    return _clipSeconds[static_cast<std::size_t>(clip)];
}

const AudioEngine::Voice* AudioEngine::Find(VoiceHandle handle) const {
    if (handle.voice < 0 || handle.voice >= IAudioBackend::kVoices)
        return nullptr;
    const Voice& v = _voices[handle.voice];
    return v.active && v.serial == handle.serial ? &v : nullptr;
}

AudioEngine::Voice* AudioEngine::Find(VoiceHandle handle) {
    return const_cast<Voice*>(static_cast<const AudioEngine*>(this)->Find(handle));
}

// Takes a free voice if there is one. Otherwise it gives up the effect that started first, or the
// oldest voice of all when no effect is playing. If music started at 1 and effects at 5 and 3, the
// effect from 3 goes.
int AudioEngine::PickVoice() {
    int oldestEffect = -1;
    int oldest = -1;
    for (int i = 0; i < IAudioBackend::kVoices; ++i) {
        const Voice& v = _voices[i];
        if (!v.active)
            return i;
        if (oldest < 0 || v.started < _voices[oldest].started)
            oldest = i;
        if (v.bus == AudioBus::Effects &&
            (oldestEffect < 0 || v.started < _voices[oldestEffect].started))
            oldestEffect = i;
    }
    // Music is a bed under everything: an effect gives way first.
    ++_stolen;
    return oldestEffect >= 0 ? oldestEffect : oldest;
}

void AudioEngine::Release(int voice) {
    _voices[voice].active = false;
    _output->Stop(voice);
}

// The three factors multiply: a voice at 0.8 on a bus at 0.5, ducked to 0.5, plays at 0.2.
float AudioEngine::Effective(const Voice& v) const {
    const Bus& bus = _buses[static_cast<int>(v.bus)];
    return v.gain * bus.gain * bus.duck;
}

// A sound asked for while paused is dropped, not queued, and the caller gets a default handle. The
// pause state is the one seen by the last Update.
VoiceHandle AudioEngine::Play(int clip, AudioBus bus, float gain, float pitch, bool loop) {
    if (_paused || clip < 0 || clip >= static_cast<int>(_outputClips.size()))
        return {};
    const int i = PickVoice();
    Voice& v = _voices[i];
    // Clears any fade left by the previous sound; the new serial below makes that sound's handle
    // stale.
    v = Voice{};
    v.active = true;
    v.clip = clip;
    v.bus = bus;
    v.serial = ++_serial;
    v.started = ++_order;
    v.gain = std::max(gain, 0.0f);
    _output->Start(i, _outputClips[static_cast<std::size_t>(clip)], Effective(v),
                   std::max(pitch, 0.01f), loop);
    return VoiceHandle{i, v.serial};
}

void AudioEngine::Stop(VoiceHandle handle) {
    if (Find(handle))
        Release(handle.voice);
}

bool AudioEngine::IsPlaying(VoiceHandle handle) const {
    return Find(handle) != nullptr;
}

// A new fade replaces the one under way and starts from the current gain. From 1 to 0.2 over 2
// seconds, the rate is 0.4 per second. A stale handle does nothing.
void AudioEngine::Fade(VoiceHandle handle, float gain, float seconds, bool stopAtEnd) {
    Voice* v = Find(handle);
    if (!v)
        return;
    v->fadeTarget = std::max(gain, 0.0f);
    v->stopAtEnd = stopAtEnd;
    if (seconds <= 0.0f) {
        v->gain = v->fadeTarget;
        v->fadeRate = 0.0f;
        if (stopAtEnd) {
            Release(handle.voice);
            return;
        }
        _output->SetGain(handle.voice, Effective(*v));
        return;
    }
    // At least a small step, so a fade to the gain it already has still finishes.
    v->fadeRate = std::max(std::abs(v->fadeTarget - v->gain) / seconds, 1e-4f);
}

float AudioEngine::OutputGain(VoiceHandle handle) const {
    const Voice* v = Find(handle);
    return v ? Effective(*v) : 0.0f;
}

void AudioEngine::SetBusGain(AudioBus bus, float gain) {
    _buses[static_cast<int>(bus)].gain = std::clamp(gain, 0.0f, 1.0f);
    PushGains();
}

// Only sets the goal; Update moves the level. The fade time is added to the hold because the
// countdown also runs during the fade. Level 0.3, hold 2 and fade 0.5 give a countdown of 2.5 s
// and a rate of 2 per second, so the bus reaches 0.3 after 0.35 s. With no fade time, the huge
// rate makes it a jump.
void AudioEngine::Duck(AudioBus bus, float level, float holdSeconds, float fadeSeconds) {
    Bus& b = _buses[static_cast<int>(bus)];
    b.duckLevel = std::clamp(level, 0.0f, 1.0f);
    b.duckHold = std::max(holdSeconds, 0.0f) + std::max(fadeSeconds, 0.0f);
    b.duckRate = fadeSeconds > 0.0f ? 1.0f / fadeSeconds : 1e6f;
}

float AudioEngine::BusLevel(AudioBus bus) const {
    const Bus& b = _buses[static_cast<int>(bus)];
    return b.gain * b.duck;
}

int AudioEngine::ActiveVoices() const {
    int n = 0;
    for (const Voice& v : _voices)
        n += v.active ? 1 : 0;
    return n;
}

void AudioEngine::PushGains() {
    for (int i = 0; i < IAudioBackend::kVoices; ++i) {
        if (_voices[i].active)
            _output->SetGain(i, Effective(_voices[i]));
    }
}

void AudioEngine::Update(float realSeconds) {
    const bool paused = Time::Paused();
    if (paused != _paused) {
        _paused = paused;
        _output->SetPaused(paused);
    }
    // Fades and duck countdowns stand still during a pause and carry on afterwards.
    if (_paused)
        return;
    _output->Update(realSeconds);
    const float dt = std::max(realSeconds, 0.0f);
    for (Bus& b : _buses) {
        float target = 1.0f;
        if (b.duckHold > 0.0f) {
            b.duckHold -= dt;
            target = b.duckLevel;
        }
        b.duck = MoveTowards(b.duck, target, b.duckRate * dt);
    }
    for (int i = 0; i < IAudioBackend::kVoices; ++i) {
        Voice& v = _voices[i];
        if (!v.active)
            continue;
        // The backend reports that the sound ended by itself, so the voice is freed without a
        // Stop.
        if (!_output->IsPlaying(i)) {
            v.active = false;
            continue;
        }
        if (v.fadeRate > 0.0f) {
            v.gain = MoveTowards(v.gain, v.fadeTarget, v.fadeRate * dt);
            if (v.gain == v.fadeTarget) {
                v.fadeRate = 0.0f;
                if (v.stopAtEnd) {
                    Release(i);
                    continue;
                }
            }
        }
    }
    // Sent once, after buses and fades have both moved, so each voice gets this frame's final
    // product.
    PushGains();
}

}  // namespace platform
