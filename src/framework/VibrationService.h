#pragma once
// Haptic pulses per place in the game, each with a minimum interval, obeying the player's
// vibration switch; and continuous pulse trains (one at a time).
#include <functional>
#include <map>

#include "framework/IService.h"
#include "framework/configs/VibrationConfig.h"

namespace platform {
class IHaptics;
}

namespace game {

class ResourcesService;

class VibrationService : public IService {
public:
    VibrationService(ResourcesService& resources, ICoroutineRunnerService& runner)
        : _resources(resources), _runner(runner) {}
    void Init() override;

    void Vibrate(VibrationPlaceType place);
    void ContinuousVibrate(VibrationPlaceType place, float duration);

    // Wall-clock seconds by default; tests and replays substitute their own clock.
    void SetClock(std::function<double()> now) { _now = std::move(now); }

private:
    platform::Routine Continuous(VibrationPlaceType place, float duration);

    ResourcesService& _resources;
    ICoroutineRunnerService& _runner;
    VibrationConfig _vibrationConfig;
    std::map<VibrationPlaceType, double> _lastCall;
    platform::RoutineHandle _continuous;
    std::function<double()> _now;
};

}  // namespace game
