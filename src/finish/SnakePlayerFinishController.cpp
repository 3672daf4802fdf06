/*
 * Runs the player snake through the finish by stepping one phase model at a time over the run's
 * own node list. Begin must come before Init, which starts the approach; each Update then
 * simulates the current model, moves the snake's transform to the head node and refreshes the
 * view, and LateUpdate applies the mesh changes. The approach's end switches `_model` to the
 * route, and the route's end stops the updates and reports to the caller.
 */
#include "finish/SnakePlayerFinishController.h"

#include "finish/FinishPath.h"
#include "finish/FinishSnakeModel.h"
#include "finish/PrepareToFinishSnakeModel.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "snake/body/SnakeConfig.h"
#include "snake/body/SnakeHead.h"
#include "snake/body/SnakeModel.h"
#include "snake/body/SnakeView.h"
#include "snake/control/SnakePlayerController.h"

namespace game {

SnakePlayerFinishController::SnakePlayerFinishController(SnakePlayerController& run)
    : _nodesCache(run.Model().Nodes()), _view(run.View()) {}

void SnakePlayerFinishController::Begin(ControllerArguments arguments) {
    _arguments = std::move(arguments);
    // Node count times spacing, so 20 nodes at 0.5 give 10. The route model receives this value
    // even if the node list has changed since.
    _originalLength =
        _arguments.SnakeConfig->NodesDistance() * static_cast<float>(_nodesCache.size());
}

SnakePlayerFinishController::~SnakePlayerFinishController() = default;

void SnakePlayerFinishController::Init() {
    PrepareToFinishSnakeModel::ModelArguments approach;
    approach.Nodes = &_nodesCache;
    approach.TargetPoint = _arguments.FinishPath->StartPoint();
    approach.SnakeConfig = _arguments.SnakeConfig;
    approach.FinishConfig = _arguments.FinishConfig;
    approach.MovementConfig = _arguments.MovementConfig;
    approach.CompleteCallback = [this] { _isApproachCompleted = true; };
    // The model lives inside the optional, so this pointer holds until that optional is refilled
    // or destroyed; `_approach` stays in place after `_model` moves on to `_route`.
    _model = &_approach.emplace(std::move(approach));
    _model->Initialize();
    _isActive = true;
}

void SnakePlayerFinishController::OnApproachCompleted() {
    FinishSnakeModel::ModelArguments route;
    route.Nodes = &_nodesCache;
    route.OriginalLength = _originalLength;
    route.FinishPath = _arguments.FinishPath;
    route.SnakeConfig = _arguments.SnakeConfig;
    route.MovementConfig = _arguments.MovementConfig;
    route.FinishConfig = _arguments.FinishConfig;
    route.CamerasController = _arguments.CamerasController;
    route.CompleteCallback = [this](bool hasChest) { OnMotionCompleted(hasChest); };
    route.FinishMultiplierCallback = _arguments.FinishMultiplierCallback;
    route.OnLastPlatformCallback = _arguments.OnLastPlatformCallback;
    _model = &_route.emplace(std::move(route));
    _view.Head().IsHardLookDirection = true;
    _model->Initialize();
}

void SnakePlayerFinishController::OnMotionCompleted(bool hasChest) {
    _isActive = false;
    // With `_isActive` now false LateUpdate would skip the last pose, so this flag grants it one
    // more mesh update.
    _isNeedApplyFinalMesh = true;
    if (_arguments.CompleteCallback)
        _arguments.CompleteCallback(hasChest);
}

void SnakePlayerFinishController::Update() {
    if (!_isActive)
        return;
    _model->Simulate(platform::Time::DeltaTime());
    // The approach reports its end from inside its own step: it is replaced only after it.
    if (_isApproachCompleted) {
        // Cleared first so the switch happens once. The route is initialised in this frame and
        // takes its first step in the next Update.
        _isApproachCompleted = false;
        OnApproachCompleted();
    }
    if (!_nodesCache.empty() && _arguments.SnakeTransform)
        _arguments.SnakeTransform->SetPosition(_nodesCache.front()->Position);
    _view.UpdateView(_nodesCache, glm::vec3(0.0f, 1.0f, 0.0f));
}

void SnakePlayerFinishController::LateUpdate() {
    if (_isActive || _isNeedApplyFinalMesh) {
        _view.ApplyMeshChanges();
        _isNeedApplyFinalMesh = false;
    }
}

void SnakePlayerFinishController::Dispose() {
    _view.Dispose();
}

}  // namespace game
