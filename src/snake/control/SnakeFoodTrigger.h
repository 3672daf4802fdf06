#pragma once
// Looks ahead of the mouth for food: each frame a box just ahead of the snake (along the
// track's forward axis, not the snake's heading) is queried, and OnFoodInsideArea reports
// whether anything was there — every frame, true or false, so the mouth follows at once.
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

class SnakeFoodTrigger : public platform::ComponentT<SnakeFoodTrigger>, public ISnakeTrigger {
public:
    static constexpr const char* kTypeName = "SnakeFoodTrigger";

    SnakeFoodTrigger() = default;
    // A copy starts with no listeners.
    SnakeFoodTrigger(const SnakeFoodTrigger& other);

    platform::Event<bool> OnFoodInsideArea;

    std::vector<std::string> _layers{"Food"};
    float _detectionDistance = 1.0f;
    glm::vec3 _overlapBox{2.0f, 1.0f, 2.0f};  // full size

    void Awake() override;
    void Update() override;
    void Reflect(platform::FieldVisitor& v) override;

private:
    platform::LayerMask _layerMask;
    platform::Collider* _foodBuffer[2] = {nullptr, nullptr};
};

}  // namespace game
