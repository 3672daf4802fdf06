#pragma once
// Root component of the player's snake: owns the current controller, forwards the frame calls
// to it and relays its death and level changes to the player service. At the finish the run
// controller hands over to the finish controller; it is kept (not disposed) because the finish
// controller drives its nodes and view.
#include <functional>
#include <memory>
#include <optional>

#include "finish/SnakePlayerFinishController.h"
#include "level/ISnakePlayer.h"
#include "platform/core/Component.h"
#include "snake/control/ISnakeController.h"

namespace game {

class FinishCamerasController;
class FinishPath;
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
    void MountMadeToHead(platform::Node& hat, bool active) override;

    // The run controller; null before Init and once another controller has taken over.
    SnakePlayerController* SnakeController() const;
    // The finish controller once the finish has begun, else null.
    // The controller driving the finish, once the snake is in it.
    SnakePlayerFinishController* FinishController() {
        return InFinish() ? &*_finishController : nullptr;
    }
    // The finish controller's arguments, set when the finish begins.
    const SnakePlayerFinishController::ControllerArguments* ControllerArguments() const {
        return InFinish() ? &_finishController->Arguments() : nullptr;
    }

    // Hands the snake to the finish motion along `path`: stops every routine of the routine
    // runner (invincibility and the like), drops the run controller's death and level relays,
    // removes the body's collider parts, hides the level plate, and makes a finish controller
    // the current one. Does nothing before Init or once the finish has begun.
    void SetFinishState(FinishPath& path, FinishCamerasController* camerasController,
                        std::function<void(bool hasChest)> completeCallback,
                        std::function<void(int multiplier)> finishMultiplierCallback,
                        std::function<void()> onLastPlatformCallback);

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void OnControllerDied();
    void ReleaseController();

    // Owns the run controller, which _runController names with its type.
    std::unique_ptr<ISnakeController> _runOwner;
    SnakePlayerController* _runController = nullptr;
    bool InFinish() const {
        return _finishController && _controller != nullptr &&
               _controller == static_cast<const ISnakeController*>(&*_finishController);
    }
    // Made with the run (see SnakePlayerFinishController): the snake enters the finish in play.
    std::optional<SnakePlayerFinishController> _finishController;
    // The one of the two that gets the frame calls.
    ISnakeController* _controller = nullptr;
    platform::EventToken _diedToken = 0;
    platform::EventToken _levelToken = 0;
};

}  // namespace game
