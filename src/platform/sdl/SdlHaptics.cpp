/*
 * Plays rumble patterns pulse by pulse without blocking. Play starts the first pulse at once and
 * Update starts each later one when it is due, so a pattern advances only while Update is called.
 * A new Play replaces the pattern in progress; without a controller, it goes to the fallback.
 */
#include "platform/sdl/SdlHaptics.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace platform::sdl {

SdlHaptics::SdlHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Info("no game controller support ({}); haptics are logged", SDL_GetError());
        return;
    }
    Open();
}

SdlHaptics::~SdlHaptics() {
    if (_controller)
        SDL_GameControllerClose(_controller);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlHaptics::Open() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i))
            continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c)
            continue;
        // Rumble support can only be asked of an opened controller, so those without it are closed
        // again.
        if (SDL_GameControllerHasRumble(c)) {
            _controller = c;
            Log::Info("haptics on {}",
                      SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "a controller");
            return;
        }
        SDL_GameControllerClose(c);
    }
}

void SdlHaptics::Play(HapticPattern pattern) {
    if (!_controller) {
        _fallback.Play(pattern);
        return;
    }
    _playing = PulsesOf(pattern);
    _next = 0;
    StartPulse();
}

void SdlHaptics::StartPulse() {
    const HapticPulse& p = _playing.pulses[_next];
    // Clamps before the cast, which could not hold values outside 0 to 65535; 0.5 gives 32767.
    auto motor = [](float v) {
        return static_cast<Uint16>(v <= 0 ? 0 : v >= 1 ? 0xFFFF : v * 65535.0f);
    };
    SDL_GameControllerRumble(_controller, motor(p.lowFrequency), motor(p.highFrequency),
                             static_cast<Uint32>(p.milliseconds));
    // The pause counts from the pulse's end: 40 ms plus a 60 ms pause makes the next one due 100
    // ms from now.
    _nextAtMs = SDL_GetTicks64() + static_cast<std::uint64_t>(p.milliseconds + p.pauseMs);
    ++_next;
}

void SdlHaptics::Update() {
    if (!_controller || !_playing.pulses || _next >= _playing.count)
        return;
    if (SDL_GetTicks64() >= _nextAtMs)
        StartPulse();
}

}  // namespace platform::sdl
