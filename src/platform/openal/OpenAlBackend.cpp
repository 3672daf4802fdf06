/*
 * Each voice is one OpenAL source, and a clip is known by its index in _buffers. _held marks the
 * voices that were playing when a pause began or were started during it, and SetPaused(false)
 * plays exactly those. OpenAL calls act on the current context, so Open makes one current before
 * it creates the sources, and the destructor lets it go last.
 */
#include "platform/openal/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/openal/AudioOutput.h"

namespace platform {

namespace {

ALCdevice* Device(void* p) {
    return static_cast<ALCdevice*>(p);
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(std::string& why) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        why = "no sound device opens";
        return nullptr;
    }
    const ALCchar* specifier = alcGetString(device, ALC_DEVICE_SPECIFIER);
    // A null name becomes an empty string, since std::string must not be built from a null
    // pointer.
    std::string deviceName = specifier ? specifier : "";
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // No object owns the device or context yet, so both are released by hand here.
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        why = "the device '" + deviceName + "' gives no context";
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> out(new OpenAlBackend());
    // From here the object owns both, and an early return releases them through its destructor.
    out->_device = device;
    out->_context = context;
    out->_name = "OpenAL (" + deviceName + ")";
    // Clears any earlier error, so the check below speaks for alGenSources alone.
    alGetError();
    alGenSources(kVoices, out->_sources);
    if (alGetError() != AL_NO_ERROR) {
        why = "the device '" + deviceName + "' has too few voices";
        return nullptr;
    }
    // Positions are taken relative to the listener, so a source left at the origin plays without
    // distance or direction.
    for (ALuint s : out->_sources)
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    return out;
}

OpenAlBackend::~OpenAlBackend() {
    if (_context) {
        // The order matters: OpenAL refuses to delete a buffer still attached to a source, and the
        // sources and buffers need their context until they are gone.
        alSourceStopv(kVoices, _sources);
        for (ALuint s : _sources)
            alSourcei(s, AL_BUFFER, 0);
        alDeleteSources(kVoices, _sources);
        if (!_buffers.empty())
            alDeleteBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(_context));
    }
    if (_device)
        alcCloseDevice(Device(_device));
}

// Returns the index that Start takes, or -1 for an empty clip or when OpenAL reports an error.
int OpenAlBackend::Upload(const AudioClip& clip) {
    if (clip.Frames() == 0)
        return -1;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes, two for each 16-bit sample: 200 samples make 400.
    alBufferData(buffer, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * 2),
                 clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return -1;
    }
    _buffers.push_back(buffer);
    return static_cast<int>(_buffers.size()) - 1;
}

void OpenAlBackend::Start(int voice, int clip, float gain, float pitch, bool loop) {
    if (!Valid(voice) || clip < 0 || clip >= static_cast<int>(_buffers.size()))
        return;
    ALuint s = _sources[voice];
    // OpenAL rejects a new buffer on a playing or paused source, so the voice is stopped first.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(_buffers[static_cast<std::size_t>(clip)]));
    alSourcef(s, AL_GAIN, gain);
    alSourcef(s, AL_PITCH, pitch);
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    if (_paused) {
        // Started during a pause, the voice is only marked; it is first heard when the pause ends.
        _held[voice] = true;
    } else {
        alSourcePlay(s);
    }
}

void OpenAlBackend::SetGain(int voice, float gain) {
    if (Valid(voice))
        alSourcef(_sources[voice], AL_GAIN, gain);
}

void OpenAlBackend::Stop(int voice) {
    if (!Valid(voice))
        return;
    // Without this, a voice stopped during a pause would start again when the pause ends.
    _held[voice] = false;
    alSourceStop(_sources[voice]);
}

bool OpenAlBackend::IsPlaying(int voice) const {
    if (!Valid(voice))
        return false;
    // A held voice counts as playing although its source is silent, so a pause does not look like
    // the end of a sound.
    if (_held[voice])
        return true;
    ALint state = AL_STOPPED;
    alGetSourcei(_sources[voice], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlBackend::SetPaused(bool paused) {
    if (paused == _paused)
        return;
    _paused = paused;
    for (int i = 0; i < kVoices; ++i) {
        if (paused) {
            ALint state = AL_STOPPED;
            alGetSourcei(_sources[i], AL_SOURCE_STATE, &state);
            // Voices that had already finished are not held, so they stay silent on resume; a
            // paused source continues from where it stopped.
            if (state == AL_PLAYING) {
                alSourcePause(_sources[i]);
                _held[i] = true;
            }
        } else if (_held[i]) {
            _held[i] = false;
            alSourcePlay(_sources[i]);
        }
    }
}

void OpenAlBackend::Clear() {
    alSourceStopv(kVoices, _sources);
    for (int i = 0; i < kVoices; ++i) {
        alSourcei(_sources[i], AL_BUFFER, 0);
        _held[i] = false;
    }
    if (!_buffers.empty())
        alDeleteBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
    // Earlier clip indices end here: the next Upload returns 0 again. The paused state is kept.
    _buffers.clear();
}

std::unique_ptr<IAudioBackend> OpenAudioOutput() {
    std::string why;
    if (auto openal = OpenAlBackend::Open(why)) {
        Log::Info("[AUDIO] playing through {}", openal->Name());
        return openal;
    }
    Log::Warning("[AUDIO] {}: the game plays silent", why);
    return std::make_unique<SilentAudioBackend>();
}

}  // namespace platform
