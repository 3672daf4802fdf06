#include "framework/PlayerService.h"

namespace game {

void PlayerService::SpawnPlayer() {
    // The level root (with its player root) and the snake template arrive with the level and
    // snake subsystems; until a level instance exists there is nothing to spawn into.
}

}  // namespace game
