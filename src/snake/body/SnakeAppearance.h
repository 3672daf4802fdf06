#pragma once
// An enemy snake's look: the materials of a snake the player can eat, or of one that is too
// big to eat, on the body and in the head's skin slot.
//
// The materials come from the enemy settings record; any record whose read-only properties
// CanEatTailMaterial(), CannotEatTailMaterial(), CanEatHeadMaterial() and
// CannotEatHeadMaterial() give shared materials will do. The appearance reaches the head
// through the enemy's view (the controller only ever forwards to it).
#include <memory>

#include "platform/render/Material.h"

namespace platform {
class MeshRenderer;
class Node;
}  // namespace platform

namespace game {

class SnakeView;

class SnakeAppearance {
public:
    struct Materials {
        std::shared_ptr<platform::Material> CanEatTail;
        std::shared_ptr<platform::Material> CannotEatTail;
        std::shared_ptr<platform::Material> CanEatHead;
        std::shared_ptr<platform::Material> CannotEatHead;
    };

    // Takes the root's renderer as the body renderer (NullReferenceError without one).
    SnakeAppearance(platform::Node& snake, Materials materials, SnakeView& view);
    template <class EnemiesConfigT>
    SnakeAppearance(platform::Node& snake, const EnemiesConfigT& enemiesConfig, SnakeView& view)
        : SnakeAppearance(
              snake,
              Materials{enemiesConfig.CanEatTailMaterial(), enemiesConfig.CannotEatTailMaterial(),
                        enemiesConfig.CanEatHeadMaterial(), enemiesConfig.CannotEatHeadMaterial()},
              view) {}

    // The tail first, then the head.
    void Refresh(bool isTooBig);

private:
    Materials _materials;
    SnakeView& _view;
    platform::MeshRenderer* _tailRenderer;
};

}  // namespace game
