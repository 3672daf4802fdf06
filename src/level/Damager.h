#pragma once
// Marks the collision shape on its object as cutting: a snake touching it is sliced at that
// point. It has no fields and no behaviour of its own; the snake's contact rule looks for it.
#include "platform/core/Component.h"

namespace game {

class Damager : public platform::ComponentT<Damager> {
public:
    static constexpr const char* kTypeName = "Damager";
};

}  // namespace game
