/*
 * Plays haptic pulses for places in the game, dropping requests that come too soon after the
 * place's last one. Vibrate compares the clock with a time kept per place, and a continuous train
 * is a coroutine that calls Vibrate once a frame, so the same minimum delay sets its pace.
 */
#include "framework/VibrationService.h"

#include <cmath>

#include "framework/GameHost.h"
#include "framework/GameSettingsManager.h"
#include "framework/ResourcesService.h"
#include "platform/core/Time.h"
#include "platform/input/IHaptics.h"

namespace game {

void VibrationService::Init() {
    // A clock set before Init is kept.
    if (!_now)
        _now = [] { return platform::Time::WallClock(); };
    _vibrationConfig = _resources.GameConfig().VibrationConfig();
    // The device (or its logged stand-in) is reached now, not on the first pulse in play.
    GameHost::Haptics();
    double now = _now();
    // Counts as a pulse at start-up, so the first real one must wait out its delay too.
    for (const auto& place : _vibrationConfig.VibrationPlaces())
        _lastCall[place.VibrationPlaceType] = now;
}

void VibrationService::Vibrate(VibrationPlaceType place) {
    if (!GameSettingsManager::IsVibroEnabled())
        return;
    const VibrationPlace* entry = nullptr;
    for (const auto& p : _vibrationConfig.VibrationPlaces()) {
        if (p.VibrationPlaceType == place) {
            entry = &p;
            break;
        }
    }
    if (!entry)
        return;
    double now = _now();
    // Whole milliseconds, rounded down: with a delay of 100, a request after 0.0996 s counts as 99
    // and is dropped.
    double elapsedMs = std::floor((now - _lastCall[place]) * 1000.0);
    if (elapsedMs < entry->MinDelayBetweenHaptics)
        return;
    if (entry->HapticTypes != HapticTypes::None) {
        GameHost::Haptics().Play(static_cast<platform::HapticPattern>(entry->HapticTypes));
    }
    _lastCall[place] = now;
}

void VibrationService::ContinuousVibrate(VibrationPlaceType place, float duration) {
    if (!GameSettingsManager::IsVibroEnabled())
        return;
    if (_continuous.Valid())
        _runner.StopCoroutine(_continuous);
    _continuous = _runner.StartCoroutine(Continuous(place, duration));
}

platform::Routine VibrationService::Continuous(VibrationPlaceType place, float duration) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        Vibrate(place);
        co_await platform::EndOfFrame{};
        elapsed += platform::Time::DeltaTime();
    }
}

}  // namespace game
