/*
 * Press and release callbacks and a per-frame routine maintain a previous and a current finger x,
 * and InputVector turns their difference into steering. Init must run before InputVector, which
 * divides by the width read there, and presses are ignored until EnableInput(true).
 */
#include "framework/InputService.h"

#include "framework/InputHandler.h"
#include "platform/input/Input.h"

namespace game {

void InputService::Init() {
    _screenWidth = static_cast<float>(platform::Input::ScreenWidth());
}

void InputService::SetInputHandler(InputHandler* handler) {
    // Showing the menu again re-subscribes: drop a previous subscription first so a press is
    // never counted twice.
    ReleaseInput();
    _inputHandler = handler;
    if (!handler)
        return;
    _downToken = handler->OnDown.Subscribe(
        [this](const platform::PointerEventData& d) { OnDown_Handler(d); });
    _upToken =
        handler->OnUp.Subscribe([this](const platform::PointerEventData& d) { OnUp_Handler(d); });
}

void InputService::ReleaseInput() {
    if (!_inputHandler)
        return;
    _inputHandler->OnDown.Unsubscribe(&_downToken);
    _inputHandler->OnUp.Unsubscribe(&_upToken);
}

void InputService::OnDown_Handler(const platform::PointerEventData& data) {
    if (!_isActive || _isPointerHandled)
        return;
    _isPointerHandled = true;
    // Release and disabling zero the stored x, so a fresh press takes its own position as the
    // previous one too and steering starts with no sideways jump.
    _oldXPosition = _screenInput.x != 0.0f ? _screenInput.x : data.position.x;
    _screenInput.x = data.position.x;
    _screenInput.z = 1.0f;
    _touchHoldCoroutine = _runner.StartCoroutine(TouchHold());
}

platform::Routine InputService::TouchHold() {
    // The loop has no exit of its own: StopHold ends it on release or when input is disabled.
    while (true) {
        _oldXPosition = _screenInput.x;
        // With no touch reported x keeps its value, so the sideways difference becomes 0.
        if (platform::Input::TouchCount() > 0)
            _screenInput.x = platform::Input::GetTouch(0).position.x;
        _screenInput.z = 1.0f;
        co_await platform::NextFrame{};
    }
}

void InputService::StopHold() {
    if (_touchHoldCoroutine.Valid())
        _runner.StopCoroutine(_touchHoldCoroutine);
    _touchHoldCoroutine = {};
}

void InputService::OnUp_Handler(const platform::PointerEventData&) {
    if (!_isActive)
        return;
    _isPointerHandled = false;
    StopHold();
    _oldXPosition = 0.0f;
    _screenInput = glm::vec3(0.0f);
}

void InputService::EnableInput(bool isActive) {
    _isActive = isActive;
    if (isActive)
        return;
    StopHold();
    // A release is ignored while inactive, so the flag is cleared here; left set, it would block
    // the next press after enabling.
    _isPointerHandled = false;
    _screenInput = glm::vec3(0.0f);
    // Unlike a release, which lets the vector fade over later reads, disabling zeroes it at once.
    _previousWorldInput = glm::vec3(0.0f);
    _oldXPosition = 0.0f;
}

glm::vec3 InputService::InputVector() {
    glm::vec3 target((_screenInput.x - _oldXPosition) / _screenWidth, 0.0f, _screenInput.z);
    // Each read covers 0.3 of the remaining gap: with a finger held from rest, z reads 0.3, 0.51,
    // then 0.657.
    _previousWorldInput += (target - _previousWorldInput) * SMOOTHING;
    return _previousWorldInput;
}

}  // namespace game
