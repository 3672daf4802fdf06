#include "framework/VibrationService.h"

#include "framework/ResourcesService.h"
#include "platform/core/Time.h"

namespace game {

void VibrationService::Init() {
    _vibrationConfig = _resources.GameConfig().VibrationConfig();
    double now = platform::Time::WallClock();
    for (const auto& place : _vibrationConfig.VibrationPlaces()) _lastCall[place.VibrationPlaceType] = now;
}

}  // namespace game
