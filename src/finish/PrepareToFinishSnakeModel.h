#pragma once
// The approach to the finish: the head is pulled in a straight line to the route's start while
// the body follows it at the node spacing. The speed follows the finish config's forward curve,
// from its value at 0 (where the approach began) to its value at 1 (arrived).
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "snake/body/ForwardDistanceResolver.h"
#include "snake/body/IDistanceResolver.h"
#include "snake/body/ISnakeModel.h"

namespace game {

class MovementConfig;
class SnakeConfig;
struct FinishConfig;

class PrepareToFinishSnakeModel final : public ISnakeModel {
public:
    struct ModelArguments {
        SnakeNodeList* Nodes = nullptr;
        glm::vec3 TargetPoint{0.0f};
        const game::SnakeConfig* SnakeConfig = nullptr;
        const game::FinishConfig* FinishConfig = nullptr;
        const game::MovementConfig* MovementConfig = nullptr;
        // The head has reached the target (called once).
        std::function<void()> CompleteCallback;
    };

    // The nodes and configs must outlive the model.
    explicit PrepareToFinishSnakeModel(ModelArguments arguments);

    SnakeNodeList& Nodes() override { return *_arguments.Nodes; }
    void Initialize() override;
    void Simulate(float deltaTime) override;
    bool IsCompleted() const { return _isCompleted; }

private:
    std::optional<ForwardDistanceResolver> _distanceResolver;  // in place: made in play
    ModelArguments _arguments;
    float _initDistanceToTarget = 0.0f;
    bool _isCompleted = false;
};

}  // namespace game
