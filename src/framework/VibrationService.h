#pragma once
// Haptic pulses per place in the game, each with a minimum interval.
#include <map>

#include "framework/IService.h"
#include "framework/configs/VibrationConfig.h"

namespace game {

class ResourcesService;

class VibrationService : public IService {
public:
    VibrationService(ResourcesService& resources, ICoroutineRunnerService& runner)
        : _resources(resources), _runner(runner) {}
    void Init() override;
    // Wall-clock time of the last pulse per configured place (stamped "now" at Init, so the
    // first pulse of each place also waits its interval after start-up).
    const std::map<VibrationPlaceType, double>& LastCallTimes() const { return _lastCall; }

private:
    ResourcesService& _resources;
    [[maybe_unused]] ICoroutineRunnerService& _runner;
    VibrationConfig _vibrationConfig;
    std::map<VibrationPlaceType, double> _lastCall;
};

}  // namespace game
