/*
 * Looks through the direct children only and closes each TriggersSequence except the passed one,
 * told apart by address; other children are skipped.
 */
#include "snake/control/GateChoice.h"

#include "platform/core/Node.h"
#include "snake/control/TriggersSequence.h"

namespace game {

void GateChoice::Passed(const TriggersSequence& gate) {
    platform::Node& self = *node();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        TriggersSequence* other = self.Child(i)->GetComponent<TriggersSequence>();
        if (other && other != &gate)
            other->Close();
    }
}

}  // namespace game
