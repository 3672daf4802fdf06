#include "framework/CameraService.h"

#include "framework/LevelsMangerService.h"
#include "framework/PlayerService.h"
#include "framework/ResourcesService.h"

namespace game {

void CameraService::Dispose() {
    _player.OnPlayerLevelChanged.Unsubscribe(&_levelChangedToken);
    _levels.OnLevelLoaded.Unsubscribe(&_levelLoadedToken);
}

void CameraService::Init() {
    _config = _resources.GameConfig().CamerasConfig();
    // With auto-adjust off the service does nothing at all.
    if (!_config.ShouldAutoAdjustCamera())
        return;
    _levelChangedToken =
        _player.OnPlayerLevelChanged.Subscribe([this](int level) { _targetLevel = level; });
    _levelLoadedToken = _levels.OnLevelLoaded.Subscribe([this] { _targetLevel = 0; });
}

}  // namespace game
