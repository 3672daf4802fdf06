#pragma once
// The common part of the sensors that pick up level props handing out a special movement (a
// scripted path, a pipe spiral): each frame a thin box one unit ahead of the sensor's object,
// along its forward axis, is queried into a one-slot buffer. A prop is handed to the derived
// sensor the first time it is seen and never again, whether anyone listened or not: driving
// through the same prop twice (after a push back) starts its movement once.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Layers.h"
#include "snake/control/ISnakeTrigger.h"

namespace platform {
class Collider;
}

namespace game {

class ISnakeMovement;

class SnakeElementTrigger : public platform::Component, public ISnakeTrigger {
public:
    // The movement the prop handed out.
    platform::Event<std::shared_ptr<ISnakeMovement>> OnTriggered;

    std::vector<std::string> layerMask{"InteractiveItems"};
    float _detectionDistance = 1.0f;

    void Awake() override;
    void Update() override;
    void Reflect(platform::FieldVisitor& v) override;

    bool WasUsed(const platform::Node& element) const;

protected:
    SnakeElementTrigger() = default;
    // A copy starts with no listeners and nothing used.
    SnakeElementTrigger(const SnakeElementTrigger& other);

    // The movement of the prop on `hit`, or null when the object carries no such prop (it then
    // stays unused).
    virtual std::shared_ptr<ISnakeMovement> TakeMovement(platform::Node& hit) = 0;

private:
    platform::LayerMask _mask;
    platform::Collider* _objectsBuffer[1] = {nullptr};
    std::vector<const platform::Node*> _usedTriggers;
};

}  // namespace game
