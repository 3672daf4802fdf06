/*
 * Keeps a countdown of seconds for each voice in place of sound. Upload stores only the length of
 * a clip, Start turns that length into a countdown, and Update runs the countdowns down unless
 * paused. A voice that reaches zero is reset, which is how IsPlaying turns false without a Stop.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"

namespace platform {

int SilentAudioBackend::Upload(const AudioClip& clip) {
    if (clip.Frames() == 0)
        return -1;
    _clipSeconds.push_back(clip.Seconds());
    return static_cast<int>(_clipSeconds.size()) - 1;
}

void SilentAudioBackend::Start(int voice, int clip, float gain, float pitch, bool loop) {
    if (!Valid(voice) || clip < 0 || clip >= static_cast<int>(_clipSeconds.size()))
        return;
    Voice& v = _voices[voice];
    v.playing = true;
    v.loop = loop;
    v.gain = gain;
    // At pitch 2 a 3-second clip lasts 1.5 seconds; the floor of 0.01 keeps a zero or negative
    // pitch from giving an endless or negative time.
    v.remaining = _clipSeconds[static_cast<std::size_t>(clip)] / std::max(pitch, 0.01f);
}

void SilentAudioBackend::SetGain(int voice, float gain) {
    if (Valid(voice))
        _voices[voice].gain = gain;
}

void SilentAudioBackend::Stop(int voice) {
    if (Valid(voice))
        _voices[voice] = Voice{};
}

bool SilentAudioBackend::IsPlaying(int voice) const {
    return Valid(voice) && _voices[voice].playing;
}

float SilentAudioBackend::Gain(int voice) const {
    return Valid(voice) ? _voices[voice].gain : 0.0f;
}

double SilentAudioBackend::Remaining(int voice) const {
    return IsPlaying(voice) ? _voices[voice].remaining : 0.0;
}

void SilentAudioBackend::Clear() {
    for (Voice& v : _voices)
        v = Voice{};
    _clipSeconds.clear();
}

void SilentAudioBackend::Update(float realSeconds) {
    if (_paused)
        return;
    for (Voice& v : _voices) {
        // Looping voices never count down, so they last until Stop, Clear or another Start.
        if (!v.playing || v.loop)
            continue;
        v.remaining -= realSeconds;
        if (v.remaining <= 0.0)
            v = Voice{};
    }
}

}  // namespace platform
