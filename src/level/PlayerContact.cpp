/*
 * Filters a touching collider by layer first, then looks up the player component on the same node;
 * a failed lookup returns null.
 */
#include "level/PlayerContact.h"

#include "level/ISnakePlayer.h"
#include "platform/core/Layers.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"

namespace game {

ISnakePlayer* PlayerSnakeOf(const platform::Collider& other) {
    const platform::Node& node = other.GetNode();
    if (node.Layer() != static_cast<int>(platform::LayerType::Snake))
        return nullptr;
    return node.GetComponent<ISnakePlayer>();
}

}  // namespace game
