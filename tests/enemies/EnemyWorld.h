#pragma once
// Enemy snakes placed into the running game's test level by hand, next to the player's snake
// the game spawned (the game is left at the main menu, or driven by a caller's frames).
#include <memory>
#include <vector>

#include "control/MenuSnake.h"
#include "framework/PlayerService.h"
#include "framework/ResourcesService.h"
#include "platform/assets/Assets.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "snake/body/SnakeLevel.h"
#include "snake/body/SnakeModel.h"
#include "snake/control/SnakeEnemy.h"
#include "snake/control/SnakeEnemyController.h"
#include "snake/movement/PathSteeringHandler.h"

namespace testing_support {

struct EnemyPlacement {
    EnemyPlacement(int level_, glm::vec3 position_, bool sync_ = false,
                   float lengthForFirstLevel_ = 3.0f, std::vector<glm::vec3> path_ = {})
        : level(level_),
          position(position_),
          sync(sync_),
          lengthForFirstLevel(lengthForFirstLevel_),
          path(std::move(path_)) {}

    int level;
    glm::vec3 position;
    bool sync;
    float lengthForFirstLevel;
    // Level-space points of a path to crawl along; none: the enemy cannot move.
    std::vector<glm::vec3> path;
};

// The level's root: enemies placed under it go with the level, as authored ones do.
inline platform::Node& LevelRoot(platform::Node& player) {
    platform::Node* n = &player;
    while (n->Parent() && n->Parent()->Parent())
        n = n->Parent();
    return *n;
}

// Places an enemy from the game's template. The holder is inactive while the authored values
// are set, so the enemy wakes with them, as it would from a level file.
inline game::SnakeEnemy& PlaceEnemy(platform::Scene& scene, platform::Node& player,
                                    const platform::Node& enemyTemplate,
                                    const EnemyPlacement& placement) {
    platform::Node* holder = scene.CreateNode("EnemyHolder", &LevelRoot(player));
    holder->SetActive(false);
    platform::Node* enemy = scene.Instantiate(enemyTemplate, holder);
    enemy->SetPosition(placement.position);
    auto* component = enemy->GetComponent<game::SnakeEnemy>();
    component->_snakeLevel = placement.level;
    component->_shouldSyncLevelWithPlayerUpgrades = placement.sync;
    component->_lengthForFirstLevel = placement.lengthForFirstLevel;
    if (!placement.path.empty())
        enemy->AddComponent<game::PathSteeringHandler>()->SetPath(placement.path);
    holder->SetActive(true);
    return *component;
}

// The same, in the game booted to the menu.
inline game::SnakeEnemy& PlaceEnemy(MenuSnake& game, const EnemyPlacement& placement) {
    return PlaceEnemy(game.Scene(), *game.Root(),
                      game.app->Assets().LoadPrefab("Prefabs/Game/EnemySnake"), placement);
}

// Re-announces the player's level, as its spawn does after a level's enemies were created:
// enemies placed after the spawn decide their look only then.
inline void AnnouncePlayerLevel(int level) {
    game::ServicesHub::Container->Resolve<game::PlayerService>().OnPlayerLevelChanged.Invoke(level);
}

inline int NodeCount(game::SnakeControllerBase& c) {
    return static_cast<int>(c.Model().Nodes().size());
}

}  // namespace testing_support
