#pragma once
// Turns the finger on the touch area into one smoothed steering vector: x is the finger's
// sideways movement over the last frame as a fraction of the screen width, z is 1 while a
// finger is held. Each read of InputVector advances the smoothing by one step.
#include <glm/glm.hpp>

#include "framework/IService.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace game {

class SceneObjectsService;
class InputHandler;

class InputService : public IService {
public:
    // The smoothing factor of each read.
    static constexpr float SMOOTHING = 0.3f;

    InputService(SceneObjectsService& objects, ICoroutineRunnerService& runner)
        : _objects(objects), _runner(runner) {}
    void Init() override;
    void Dispose() override { ReleaseInput(); }

    void SetInputHandler(InputHandler* handler);
    void ReleaseInput();
    void EnableInput(bool isActive);
    // The game service makes the service active at each level load.
    void SetActive(bool active) { EnableInput(active); }
    bool IsActive() const { return _isActive; }
    bool IsPointerHandled() const { return _isPointerHandled; }
    float ScreenWidth() const { return _screenWidth; }

    glm::vec3 InputVector();

private:
    void OnDown_Handler(const platform::PointerEventData& data);
    void OnUp_Handler(const platform::PointerEventData& data);
    void StopHold();
    platform::Routine TouchHold();

    [[maybe_unused]] SceneObjectsService& _objects;
    ICoroutineRunnerService& _runner;
    InputHandler* _inputHandler = nullptr;
    platform::EventToken _downToken = 0;
    platform::EventToken _upToken = 0;
    bool _isActive = false;
    float _screenWidth = 0.0f;
    float _oldXPosition = 0.0f;
    glm::vec3 _screenInput{0.0f};
    platform::RoutineHandle _touchHoldCoroutine;
    bool _isPointerHandled = false;
    glm::vec3 _previousWorldInput{0.0f};
};

}  // namespace game
