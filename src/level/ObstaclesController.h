#pragma once
// An obstacle group: starts its animation controllers either when it starts, or — with
// _shouldEnableOnTrigger — the first time the player's snake is inside the relay's volume
// (entering or staying) after the game has started. Animations start at most once. The group
// itself pushes the snake away, like any obstacle.
#include <vector>

#include "level/IObstacle.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace platform {
class Collider;
}

namespace game {

class AnimationControllerBase;
class CollisionHandler;
class GameService;

class ObstaclesController : public platform::ComponentT<ObstaclesController>, public IObstacle {
public:
    static constexpr const char* kTypeName = "ObstaclesController";

    ObstaclesController() = default;
    // A copy has the authored fields only: not subscribed, not started.
    ObstaclesController(const ObstaclesController& other);

    CollisionHandler* _collisionHandler = nullptr;
    std::vector<AnimationControllerBase*> _animationControllers;
    bool _shouldEnableOnTrigger = false;

    bool CanPushFromMe() const override { return true; }
    bool IsGameStarted() const { return _isGameStarted; }
    bool IsAlreadyEnabled() const { return _isAlreadyEnabled; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    void OnContact(platform::Collider& other);
    void StartAll();

    GameService* _gameService = nullptr;
    bool _isGameStarted = false;
    bool _isAlreadyEnabled = false;
    platform::EventToken _gameStartedToken = 0;
    platform::EventToken _enterToken = 0;
    platform::EventToken _stayToken = 0;
};

}  // namespace game
