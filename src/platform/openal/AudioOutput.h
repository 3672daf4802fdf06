#pragma once
// The sound output of this machine: OpenAL on its default device (openal-soft on the desktop,
// emscripten's OpenAL in a browser), or, where no device opens, the silent output with one
// logged warning. Never fails: a machine without sound plays the game silent.
#include <memory>

#include "platform/audio/IAudioBackend.h"

namespace platform {

std::unique_ptr<IAudioBackend> OpenAudioOutput();

}  // namespace platform
