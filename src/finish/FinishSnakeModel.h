#pragma once
// The snake on the finish route. The head runs along the route and every node sits on it at
// its own distance behind the head; the part of the body still short of the route's start
// trails its predecessor. A snake long enough to pass every platform runs to the end, where
// the chest is; any other stops once its body (less the tail kept back) lies on the first
// platform long enough for it, turns back and coils down the helix behind it.
//
// On the way it reports, through its callbacks: multiplier 1 at the start, one more each time
// the head enters the second element after the last report (platforms and ramps alternate),
// the last platform instead of a multiplier when that element is the last, and completion
// (with the chest or without) once.
#include <functional>

#include "snake/body/ISnakeModel.h"

namespace game {

class FinishCamerasController;
class FinishPath;
class MovementConfig;
class SnakeConfig;
struct FinishConfig;

class FinishSnakeModel final : public ISnakeModel {
public:
    struct ModelArguments {
        SnakeNodeList* Nodes = nullptr;
        // Node spacing × node count when the finish began.
        float OriginalLength = 0.0f;
        game::FinishPath* FinishPath = nullptr;
        const game::SnakeConfig* SnakeConfig = nullptr;
        const game::MovementConfig* MovementConfig = nullptr;
        const game::FinishConfig* FinishConfig = nullptr;
        // May be null (no camera changes).
        FinishCamerasController* CamerasController = nullptr;
        std::function<void(bool hasChest)> CompleteCallback;
        std::function<void(int multiplier)> FinishMultiplierCallback;
        std::function<void()> OnLastPlatformCallback;
    };

    // The nodes, path and configs must outlive the model.
    explicit FinishSnakeModel(ModelArguments arguments);

    SnakeNodeList& Nodes() override { return *_arguments.Nodes; }
    // Puts the head on the route's start, works out how far it will climb, starts the finish
    // cameras and reports multiplier 1.
    void Initialize() override;
    void Simulate(float deltaTime) override;

    float MaxPathDistance() const { return _maxPathDistance; }
    float CurrentDistance() const { return _currentDistance; }
    bool IsMoveToEnd() const { return _isMoveToEnd; }
    bool IsForwardMove() const { return _isForwardMove; }
    bool IsCompleted() const { return _isCompleted; }
    // The speed of the next step.
    float CurrentSpeed() const;

private:
    void PlaceNodesOnPath(float headDistance, bool forward);
    void PlaceNodesBeforePath(float headDistance);
    bool IsMovementComplete() const;
    void CheckElementIndex();

    float _maxPathDistance = 0.0f;
    float _currentDistance = 0.0f;
    bool _isForwardMove = true;
    bool _isMoveToEnd = false;
    float _baseSpeed = 0.0f;
    float _backwardMoveDistance = 0.0f;
    int _currentPathElementIndex = 0;
    bool _isCompleted = false;
    ModelArguments _arguments;
};

}  // namespace game
