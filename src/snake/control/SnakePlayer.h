#pragma once
// Root component of the player's snake: owns the current controller, forwards the frame calls
// to it and relays its death and level changes to the player service.
#include <memory>

#include "level/ISnakePlayer.h"
#include "platform/core/Component.h"
#include "snake/control/ISnakeController.h"

namespace game {

class SnakePlayerController;

class SnakePlayer : public platform::ComponentT<SnakePlayer>, public ISnakePlayer {
public:
    static constexpr const char* kTypeName = "SnakePlayer";

    SnakePlayer() = default;
    SnakePlayer(const SnakePlayer& other);
    SnakePlayer& operator=(const SnakePlayer&) = delete;
    ~SnakePlayer() override;

    void Init() override;
    void SetLevelPlaneActive(bool isActive) override;
    platform::Node* Head() const override;
    void MountToHead(const platform::Node& hatTemplate) override;

    // The run controller; null before Init and once another controller has taken over.
    SnakePlayerController* SnakeController() const;

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void OnControllerDied();
    void ReleaseController();

    std::unique_ptr<ISnakeController> _controller;
    platform::EventToken _diedToken = 0;
    platform::EventToken _levelToken = 0;
};

}  // namespace game
