#pragma once
// Turns the finger into the steering input. The smoothing and the touch-hold routine arrive
// with the input rules; this holds the switches the game service drives.
#include "framework/IService.h"

namespace game {

class SceneObjectsService;

class InputService : public IService {
public:
    InputService(SceneObjectsService& objects, ICoroutineRunnerService& runner) : _objects(objects), _runner(runner) {}
    void Init() override;
    void SetActive(bool active) { _isActive = active; }
    void EnableInput(bool enabled) { _isActive = enabled; }
    bool IsActive() const { return _isActive; }
    float ScreenWidth() const { return _screenWidth; }

private:
    [[maybe_unused]] SceneObjectsService& _objects;
    [[maybe_unused]] ICoroutineRunnerService& _runner;
    float _screenWidth = 0.0f;
    bool _isActive = false;
};

}  // namespace game
