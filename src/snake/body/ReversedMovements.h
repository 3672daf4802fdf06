#pragma once

namespace game {

// Registers with SnakeModel the tail-anchored applier and resolver pairs: the backward push
// (ReversedMovementApplier, BackwardDistanceResolver) and being sucked in
// (ReversedMovementApplier, SuctionDistanceResolver with the config's suction curve). The
// composition root calls it once, before any snake exists; calling it again changes nothing.
void RegisterReversedMovements();

}  // namespace game
