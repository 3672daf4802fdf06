#pragma once
// The level's finish section as the level root sees it. The finish controller is a component
// of the level, so the level root can name it as an authored field; it reports the end of
// the finish sequence and the multiplier the snake reached.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace platform {
class Node;
}

namespace game {

class ILevelFinish : public platform::Component {
public:
    // The finish sequence has completed: the level is won.
    platform::Event<> OnPlayerFinished;

    // The node of the finish-line volume.
    virtual platform::Node* FinishTrigger() const = 0;
    // The finish multiplier reached so far.
    virtual int Multiplier() const = 0;

protected:
    ILevelFinish() = default;
    ILevelFinish(const ILevelFinish& other) : platform::Component(other) {}
};

}  // namespace game
