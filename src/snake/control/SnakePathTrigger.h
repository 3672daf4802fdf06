#pragma once
// Picks up a scripted path (PathElement): see SnakeElementTrigger.
#include "snake/control/SnakeElementTrigger.h"

namespace game {

class SnakePathTrigger : public platform::ComponentT<SnakePathTrigger, SnakeElementTrigger> {
public:
    static constexpr const char* kTypeName = "SnakePathTrigger";

    SnakePathTrigger() = default;
    SnakePathTrigger(const SnakePathTrigger&) = default;

protected:
    std::shared_ptr<ISnakeMovement> TakeMovement(platform::Node& hit) override;
};

}  // namespace game
