/*
 * Supplies SnakeModel with factories for two movement types. Both pair an applier that places the
 * last node with a resolver of their own, built on the same model and node spacing.
 */
#include "snake/body/ReversedMovements.h"

#include <memory>

#include "snake/body/BackwardDistanceResolver.h"
#include "snake/body/ReversedMovementApplier.h"
#include "snake/body/SnakeModel.h"
#include "snake/body/SuctionDistanceResolver.h"

namespace game {

namespace {

SnakeMovementParts BackwardPushParts(SnakeModel& model, const SnakeConfig& config) {
    return {std::make_unique<ReversedMovementApplier>(model),
            std::make_unique<BackwardDistanceResolver>(model, config.NodesDistance())};
}

// Differs from the backward push in its resolver, which also takes the config's curve.
SnakeMovementParts SuctionParts(SnakeModel& model, const SnakeConfig& config) {
    return {std::make_unique<ReversedMovementApplier>(model),
            std::make_unique<SuctionDistanceResolver>(model, config.NodesDistance(),
                                                      config.SuctionCurve())};
}

}  // namespace

// Passes the functions themselves: no applier or resolver is made until a factory is called with a
// model and config.
void RegisterReversedMovements() {
    SnakeModel::RegisterMovement(SnakeMovementType::BackwardPushSnakeMovement, BackwardPushParts);
    SnakeModel::RegisterMovement(SnakeMovementType::SuctionSnakeMovement, SuctionParts);
}

}  // namespace game
