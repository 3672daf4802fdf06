#pragma once
// The player snake's controller at the finish. It takes over the run controller's node list
// (the same list) and view and drives them in two phases: the approach pulls the head to the
// route's start, then the finish model runs the body along the route. The body's length is
// taken once, when the controller is made (right after the level finish topped it up).
//
// Its level and death events exist for the controller interface and are never raised.
#include <functional>
#include <memory>
#include <optional>

#include "finish/FinishSnakeModel.h"
#include "finish/PrepareToFinishSnakeModel.h"

#include "snake/body/SnakeNode.h"
#include "snake/control/ISnakeController.h"

namespace platform {
class Node;
}

namespace game {

class FinishCamerasController;
class FinishPath;
class ISnakeModel;
class MovementConfig;
class SnakeConfig;
class SnakePlayerController;
class SnakeView;
struct FinishConfig;

class SnakePlayerFinishController final : public ISnakeController {
public:
    struct ControllerArguments {
        platform::Node* SnakeTransform = nullptr;
        SnakePlayerController* BasePlayerController = nullptr;
        const game::SnakeConfig* SnakeConfig = nullptr;
        const game::MovementConfig* MovementConfig = nullptr;
        const game::FinishConfig* FinishConfig = nullptr;
        game::FinishPath* FinishPath = nullptr;
        FinishCamerasController* CamerasController = nullptr;
        std::function<void(bool hasChest)> CompleteCallback;
        std::function<void(int multiplier)> FinishMultiplierCallback;
        std::function<void()> OnLastPlatformCallback;
    };

    // Made with the run it will take over, when the level starts (a finish begins in play, and
    // making this, its events included, would allocate there); Begin hands it the finish.
    explicit SnakePlayerFinishController(SnakePlayerController& run);
    // Everything the arguments point to must outlive the controller. Init follows.
    void Begin(ControllerArguments arguments);
    ~SnakePlayerFinishController() override;

    void Init() override;
    void Update() override;
    void LateUpdate() override;
    void Dispose() override;

    float OriginalLength() const { return _originalLength; }
    bool IsActive() const { return _isActive; }
    // The phase model now driving the body (the approach, then the route).
    ISnakeModel* Model() const { return _model; }
    const ControllerArguments& Arguments() const { return _arguments; }

private:
    void OnApproachCompleted();
    void OnMotionCompleted(bool hasChest);

    SnakeNodeList& _nodesCache;
    float _originalLength = 0.0f;
    // The phases in place (the finish begins in play), `_model` the one driving the body.
    std::optional<PrepareToFinishSnakeModel> _approach;
    std::optional<FinishSnakeModel> _route;
    ISnakeModel* _model = nullptr;
    SnakeView& _view;
    bool _isActive = false;
    bool _isNeedApplyFinalMesh = false;
    bool _isApproachCompleted = false;
    ControllerArguments _arguments;
};

}  // namespace game
