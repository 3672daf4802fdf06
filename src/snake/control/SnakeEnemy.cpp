/*
 * Puts an enemy snake into a level. Awake copies the game's configs, applies this node's authored
 * values to them and builds a controller, which OnEnable starts and Update drives. Without the
 * services registry it builds a bare model, view and level instead, and shows a motionless snake.
 * Refresh compares levels with the player to decide whether the enemy is edible. OnDisable
 * releases the controller for good, so a later OnEnable finds none and returns.
 */
#include "snake/control/SnakeEnemy.h"

#include <fmt/format.h>

#include "economy/TinyPlayerData.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "platform/assets/JsonReader.h"
#include "platform/core/Errors.h"
#include "platform/core/Node.h"
#include "platform/core/SaturatingMath.h"
#include "platform/core/Scene.h"
#include "snake/body/SnakeAppearance.h"
#include "snake/body/SnakeLevel.h"
#include "snake/body/SnakeModel.h"
#include "snake/body/SnakeView.h"
#include "snake/control/EnemiesConfig.h"
#include "snake/control/EnemiesService.h"
#include "snake/control/SnakeEnemyController.h"
#include "snake/movement/PathSteeringHandler.h"

namespace game {

namespace {
int s_nextInstanceId = 1;
}  // namespace

SnakeEnemy::SnakeEnemy() : _instanceId(s_nextInstanceId++) {}

// A copy takes the authored fields and a fresh id, but no controller, services or registration;
// its own Awake makes those.
SnakeEnemy::SnakeEnemy(const SnakeEnemy& other)
    : ComponentT(other),
      IObstacle(other),
      _snakeLevel(other._snakeLevel),
      _shouldSyncLevelWithPlayerUpgrades(other._shouldSyncLevelWithPlayerUpgrades),
      _snakeSpeed(other._snakeSpeed),
      _widthForFirstLevel(other._widthForFirstLevel),
      _lengthForFirstLevel(other._lengthForFirstLevel),
      _instanceId(s_nextInstanceId++) {}

SnakeEnemy::~SnakeEnemy() {
    // OnDisable normally releases the controller first; this covers an enemy destroyed without it.
    if (_controller)
        _controller->OnSnakeDied.Unsubscribe(&_diedToken);
    Unregister();
}

void SnakeEnemy::Unregister() {
    // The registry goes before the game scene's objects: past it there is no list to leave.
    if (_registered && _enemiesService && ServicesHub::Container == _services)
        _enemiesService->UnregisterEnemy(*this);
    // Clearing the flag lets both OnDisable and the destructor call this, with only the first call
    // leaving the list.
    _registered = false;
}

void SnakeEnemy::Reflect(platform::FieldVisitor& v) {
    v("_snakeLevel", _snakeLevel);
    v("_shouldSyncLevelWithPlayerUpgrades", _shouldSyncLevelWithPlayerUpgrades);
    v("_snakeSpeed", _snakeSpeed);
    v("_widthForFirstLevel", _widthForFirstLevel);
    v("_lengthForFirstLevel", _lengthForFirstLevel);
    platform::JsonReader::RequireRange(v, "_snakeLevel", _snakeLevel, 0,
                                       SnakeConfig::MAX_DEFAULT_LEVEL);
}

void SnakeEnemy::ApplyOverrides(const EnemiesConfig* enemiesConfig, int lengthUpgrades) {
    // Applied first, so the node's own values set below stand even where both write the same
    // setting.
    if (enemiesConfig)
        _snakeConfig.OverrideWithEnemySettings(*enemiesConfig);
    // A level of 4 with 3 upgrades starts at 7 when synced and at 4 otherwise. The saturating sum
    // stops at the integer limit instead of overflowing.
    _snakeConfig.SetDefaultLevel(platform::SaturatingAdd(
        _snakeLevel, _shouldSyncLevelWithPlayerUpgrades ? lengthUpgrades : 0));
    _movementConfig.SetForwardSpeed(_snakeSpeed);
    _snakeConfig.SetScaleForTheFirstLevel(_widthForFirstLevel);
    _snakeConfig.SetLengthForFirstLevel(_lengthForFirstLevel);
    // The body is made at this length at once; the spacing it divides by comes from the
    // game's settings, so the bound is checked here rather than when the level is read.
    if (std::string fault =
            SnakeConfig::NodeCountFault(_lengthForFirstLevel, _snakeConfig.NodesDistance());
        !fault.empty()) {
        throw platform::DataError(
            fmt::format("node \"{}\": component SnakeEnemy: field \"_lengthForFirstLevel\": {}",
                        GetNode().Path(), fault));
    }
}

void SnakeEnemy::Awake() {
    if (!ServicesHub::Container) {
        StandStill();
        return;
    }
    ServicesHub& services = *ServicesHub::Container;
    _services = &services;
    _enemiesService = &services.Resolve<EnemiesService>();
    _resourcesService = &services.Resolve<ResourcesService>();
    const GameConfig& gameConfig = _resourcesService->GameConfig();
    _enemiesConfig = &gameConfig.GlobalEnemiesConfig();
    // Each enemy changes only its own copies.
    _movementConfig = gameConfig.MovementConfig();
    _snakeConfig = gameConfig.SnakeConfig();
    // Must follow the copies, which would overwrite the overrides, and precede the controller,
    // which is built from the finished configs.
    ApplyOverrides(_enemiesConfig, TinyPlayerData::LengthLevel());

    platform::Node& root = GetNode();
    _controller = std::make_shared<SnakeEnemyController>(_movementConfig, _snakeConfig, root,
                                                         root.GetComponent<PathSteeringHandler>());
    _snakeAppearance =
        std::make_unique<SnakeAppearance>(root, *_enemiesConfig, _controller->View());
    _enemiesService->RegisterEnemy(*this);
    _registered = true;
}

void SnakeEnemy::StandStill() {
    // Only the authored values: the game's settings come with the registry.
    ApplyOverrides(nullptr, 0);
    platform::Node& root = GetNode();
    _standingModel = std::make_unique<SnakeModel>(root, _snakeConfig);
    _standingView = std::make_unique<SnakeView>(root, _snakeConfig, nullptr);
    _standingLevel =
        std::make_unique<SnakeLevel>(_snakeConfig, *_standingModel, _standingView.get(), root);
    _standingModel->Initialize();
    _standingView->Initialize();
    _standingLevel->Initialize(_snakeConfig.DefaultLevel());
    // A step of zero time sets the nodes in place once; Update afterwards only redraws them.
    _standingModel->Simulate(0.0f);
}

void SnakeEnemy::OnEnable() {
    if (!_controller)
        return;
    // Subscribed before Init, so a death raised during Init is not missed.
    _diedToken = _controller->OnSnakeDied.Subscribe([this] { OnControllerDied(); });
    _controller->Init();
}

void SnakeEnemy::OnDisable() {
    Unregister();
    if (!_controller)
        return;
    _controller->OnSnakeDied.Unsubscribe(&_diedToken);
    _controller->Dispose();
    // Let go while the root's other components still exist; a routine still acting on the
    // enemy (its suction) sees it gone.
    _snakeAppearance.reset();
    // Released after the appearance, which was built on this controller's view.
    _controller.reset();
}

void SnakeEnemy::OnDestroy() {
    // Only the motionless snake's view is left to dispose of here; the controller's was handled in
    // OnDisable.
    if (_standingView)
        _standingView->Dispose();
}

void SnakeEnemy::Update() {
    if (_controller) {
        _controller->Update();
    } else if (_standingView) {
        // No Simulate here, so the body keeps the pose StandStill gave it.
        _standingView->UpdateView(_standingModel->Nodes(), _standingModel->GetUpVector());
    }
}

void SnakeEnemy::LateUpdate() {
    if (_controller)
        _controller->View().ApplyMeshChanges();
    else if (_standingView)
        _standingView->ApplyMeshChanges();
}

// Uses the enemy's current level, not its authored one, so the answer holds only until either
// level changes. For a player at 5, an enemy at 5 can be eaten and one at 6 is too big.
void SnakeEnemy::Refresh(int playerLevel) {
    if (!_controller)
        return;
    // An enemy of the player's own level is edible.
    _isTooBig = playerLevel < _controller->Level().CurrentSnakeLevel();
    if (_enemiesConfig) {
        if (ISnakeLevelPlane* plane = _controller->Level().LevelPlane())
            plane->SetBackgroundColor(_isTooBig ? _enemiesConfig->CannotEatColor()
                                                : _enemiesConfig->CanEatColor());
    }
    if (_snakeAppearance)
        _snakeAppearance->Refresh(_isTooBig);
}

void SnakeEnemy::ChangeSnakeLevel(int amount) {
    // Only growth is passed on, and only to enemies that follow the player's upgrades; zero and
    // negative amounts are ignored.
    if (amount > 0 && _shouldSyncLevelWithPlayerUpgrades && _controller)
        _controller->Level().ChangeSnakeLevel(true, amount, false);
}

void SnakeEnemy::OnControllerDied() {
    if (platform::Scene* scene = GetScene())
        scene->Destroy(this);
}

}  // namespace game
