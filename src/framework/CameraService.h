#pragma once
// Frames the level camera to the snake's size level, when the config asks for it.
#include "framework/IService.h"
#include "framework/configs/CamerasConfig.h"
#include "platform/core/Event.h"

namespace game {

class PlayerService;
class ResourcesService;
class LevelsMangerService;

class CameraService : public IService {
public:
    CameraService(PlayerService& player, ResourcesService& resources, LevelsMangerService& levels,
                  ICoroutineRunnerService& runner)
        : _player(player), _resources(resources), _levels(levels), _runner(runner) {}
    void Dispose() override;
    void Init() override;
    int TargetLevel() const { return _targetLevel; }

private:
    PlayerService& _player;
    ResourcesService& _resources;
    LevelsMangerService& _levels;
    [[maybe_unused]] ICoroutineRunnerService& _runner;
    CamerasConfig _config;
    int _targetLevel = 0;
    platform::EventToken _levelChangedToken = 0;
    platform::EventToken _levelLoadedToken = 0;
};

}  // namespace game
