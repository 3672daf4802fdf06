#pragma once
// The contact relay on every trigger volume of a level and every snake: the engine's contact
// callbacks of its node, raised again as events that any number of rules subscribe to. The
// engine reports trigger volumes only (no solid-body contacts), so the collision events are
// there for the rules that name them and are never raised.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace platform {
class Collider;
}

namespace game {

// A solid contact: the other collider and where the two touched.
struct Collision {
    platform::Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

class CollisionHandler : public platform::ComponentT<CollisionHandler> {
public:
    static constexpr const char* kTypeName = "CollisionHandler";

    platform::Event<const Collision&> OnEnterCollision;
    platform::Event<const Collision&> OnExitCollision;
    platform::Event<platform::Collider&> OnExitTrigger;
    platform::Event<platform::Collider&> OnStayTrigger;
    platform::Event<platform::Collider&> OnEnterTrigger;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace game
