#pragma once
// Frames the level camera to the player snake's size level: the camera's follow offset and
// pitch are interpolated (clamped) between the setting for CamerasConfig's minimum size level
// and the one for its maximum. At each level load the camera is set at once for the snake's
// starting size level; each size-level change during play blends towards the new setting on
// the bootstrapper's runner, which the level load's stop-all ends. Whatever the setting, the
// camera cuts to each new level's camera instead of blending in from the last level's pose;
// with auto-adjust off that is all the service does.
//
// Blends run side by side when size levels change in quick succession, each from the camera's
// state at its own start. A blend ends as soon as its progress passes 1, so its last applied
// step may fall just short of the target.
#include <glm/glm.hpp>

#include "framework/IService.h"
#include "framework/configs/CamerasConfig.h"
#include "platform/core/Event.h"

namespace platform {
class VirtualCamera;
}  // namespace platform

namespace game {

class PlayerService;
class ResourcesService;
class LevelsMangerService;

class CameraService : public IService {
public:
    CameraService(PlayerService& player, ResourcesService& resources, LevelsMangerService& levels,
                  ICoroutineRunnerService& runner)
        : _player(player), _resources(resources), _levels(levels), _runner(runner) {}
    void Init() override;
    void Dispose() override;

    // The setting for size level L: pitch in degrees about the camera's x axis, and the
    // follow offset.
    static float Pitch(const CamerasConfig& config, int level);
    static glm::vec3 Offset(const CamerasConfig& config, int level);

private:
    // The current level's camera, or null (no level yet, or one that frames nothing).
    platform::VirtualCamera* LevelCamera() const;
    void OnLevelLoaded_Handler();
    void CutToLevelCamera();
    void OnLevelRemoved_Handler();
    void OnPlayerLevelChanged_Handler(int level);
    void Adjust(glm::vec3 offset, float pitch, bool blend);
    platform::Routine Blend(glm::vec3 offset, float pitch);

    PlayerService& _player;
    ResourcesService& _resources;
    LevelsMangerService& _levels;
    ICoroutineRunnerService& _runner;
    CamerasConfig _camerasConfig;
    platform::VirtualCamera* _levelCamera = nullptr;
    // The component holding the follow offset; in this engine the virtual camera itself.
    platform::VirtualCamera* _transposer = nullptr;
    // Counts level removals, so a blend never outlives the camera it started on.
    int _levelGeneration = 0;
    platform::EventToken _levelChangedToken = 0;
    platform::EventToken _levelLoadedToken = 0;
    platform::EventToken _levelRemovedToken = 0;
};

}  // namespace game
