#include "level/ObstaclesController.h"

#include "framework/GameService.h"
#include "framework/ServicesHub.h"
#include "level/AnimationControllerBase.h"
#include "level/CollisionHandler.h"
#include "level/PlayerContact.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace game {

ObstaclesController::ObstaclesController(const ObstaclesController& other)
    : ComponentT(other),
      IObstacle(other),
      _collisionHandler(other._collisionHandler),
      _animationControllers(other._animationControllers),
      _shouldEnableOnTrigger(other._shouldEnableOnTrigger) {}

void ObstaclesController::Reflect(platform::FieldVisitor& v) {
    v("_collisionHandler", _collisionHandler);
    v("_animationControllers", _animationControllers);
    v("_shouldEnableOnTrigger", _shouldEnableOnTrigger);
}

void ObstaclesController::Awake() {
    // Outside the game (the prefab viewer) there is no game service: the game never starts,
    // and only groups that start at once animate.
    if (ServicesHub::Container)
        _gameService = &ServicesHub::Container->Resolve<GameService>();
}

void ObstaclesController::OnEnable() {
    if (_gameService)
        _gameStartedToken =
            _gameService->OnGameStarted.Subscribe([this] { _isGameStarted = true; });
    if (_collisionHandler) {
        _enterToken = _collisionHandler->OnEnterTrigger.Subscribe(
            [this](platform::Collider& other) { OnContact(other); });
        _stayToken = _collisionHandler->OnStayTrigger.Subscribe(
            [this](platform::Collider& other) { OnContact(other); });
    }
}

void ObstaclesController::OnDisable() {
    // While the scene is torn down the services may be gone already; they die with it anyway.
    platform::Scene* scene = GetScene();
    if (_gameService && !(scene && scene->IsTearingDown()))
        _gameService->OnGameStarted.Unsubscribe(&_gameStartedToken);
    _gameStartedToken = 0;
    // The relay belongs to the group's prefab and is freed no earlier than the group.
    if (_collisionHandler) {
        _collisionHandler->OnEnterTrigger.Unsubscribe(&_enterToken);
        _collisionHandler->OnStayTrigger.Unsubscribe(&_stayToken);
    }
}

void ObstaclesController::Start() {
    if (!_shouldEnableOnTrigger)
        StartAll();
}

void ObstaclesController::OnContact(platform::Collider& other) {
    if (_isAlreadyEnabled || !_shouldEnableOnTrigger || !_isGameStarted)
        return;
    if (!PlayerSnakeOf(other))
        return;
    StartAll();
    _isAlreadyEnabled = true;
}

void ObstaclesController::StartAll() {
    for (AnimationControllerBase* controller : _animationControllers) {
        if (controller)
            controller->StartAnimation();
    }
}

}  // namespace game
