#pragma once
// Makes the gates under it one choice: passing one closes the others at once, so a snake
// running along the seam between two gates takes only the first it touches (both report their
// contact in the same physics pass; a closed volume's report is dropped).
#include "platform/core/Component.h"

namespace game {

class TriggersSequence;

class GateChoice : public platform::ComponentT<GateChoice> {
public:
    static constexpr const char* kTypeName = "GateChoice";

    // Called by a gate under this node once it has been passed.
    void Passed(const TriggersSequence& gate);
};

}  // namespace game
