#include "snake/control/SnakeControllerBase.h"

#include "framework/ServicesHub.h"
#include "framework/VfxEffectsService.h"
#include "framework/VibrationService.h"
#include "level/CollisionHandler.h"
#include "level/Food.h"
#include "level/Vfx.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "snake/body/IMovementApplier.h"
#include "snake/body/NodesScaleEffect.h"
#include "snake/body/SnakeConfig.h"
#include "snake/body/SnakeHead.h"
#include "snake/body/SnakeLevel.h"
#include "snake/body/SnakeModel.h"
#include "snake/body/SnakePhysics.h"
#include "snake/body/SnakeView.h"
#include "snake/control/ISnakeInputHandler.h"
#include "snake/movement/MovementConfig.h"
#include "snake/movement/SnakeMovement.h"

namespace game {

namespace {

// Steering moves the root by this frame's displacement and the head follows the root; the
// body catches up in the model's next Simulate.
class ForwardMovementApplier final : public IMovementApplier {
public:
    ForwardMovementApplier(platform::Node& snake, SnakeModel& model)
        : _snake(snake), _model(model) {}
    void ApplyMovement(const glm::vec3& movement) override {
        _snake.SetPosition(_snake.Position() + movement);
        _model.ApplyMovement(_snake.Position());
    }

private:
    platform::Node& _snake;
    SnakeModel& _model;
};

}  // namespace

SnakeControllerBase::SnakeControllerBase(const MovementConfig& movementConfig,
                                         const SnakeConfig& snakeConfig, platform::Node& snake)
    : _movementConfig(movementConfig),
      _snakeConfig(snakeConfig),
      _snake(snake),
      _vfxService(ServicesHub::Container->Resolve<VfxEffectsService>()),
      _vibrationService(ServicesHub::Container->Resolve<VibrationService>()) {
    _collisionHandler = snake.GetComponent<CollisionHandler>();
    _model = std::make_unique<SnakeModel>(snake, snakeConfig);
    _movement =
        std::make_unique<SnakeMovement>(snake, movementConfig, snakeConfig.Diameter() * 0.5f);
    _physics = std::make_unique<SnakePhysics>(*_model, snakeConfig, snake);
    _view = std::make_unique<SnakeView>(snake, snakeConfig);
    _level = std::make_unique<SnakeLevel>(snakeConfig, *_model, _view.get(), snake);
    _movementApplier = std::make_unique<ForwardMovementApplier>(snake, *_model);
}

SnakeControllerBase::~SnakeControllerBase() {
    UnsubscribeFromEvents();
}

void SnakeControllerBase::Init() {
    SubscribeToEvents();
    _model->Initialize();
    _view->Initialize();
    _level->Initialize(_snakeConfig.DefaultLevel());
}

void SnakeControllerBase::Dispose() {
    _view->Dispose();
}

void SnakeControllerBase::Update() {
    glm::vec3 movement(0.0f);
    if (_inputHandler && _inputHandler->HandleInput(movement)) {
        _movementApplier->ApplyMovement(movement);
    }
    _model->Simulate(platform::Time::DeltaTime());
    _physics->RefreshPartPositions();
    _physics->RefreshCollidersScale();
    _view->UpdateView(_model->Nodes(), _model->GetUpVector());
}

void SnakeControllerBase::LateUpdate() {
    _view->ApplyMeshChanges();
}

void SnakeControllerBase::SetInputActive(bool isActive) {
    if (_inputHandler)
        _inputHandler->SetActive(isActive);
}

void SnakeControllerBase::SubscribeToEvents() {
    UnsubscribeFromEvents();
    if (_collisionHandler) {
        _enterTriggerToken = _collisionHandler->OnEnterTrigger.Subscribe(
            [this](platform::Collider& other) { OnCollisionEnterTriggerHandler(other); });
    }
    _nodesCountToken =
        _model->OnNodesCountChanged.Subscribe([this](int count) { OnNodesCountChanged(count); });
    _diedToken = _level->OnSnakeDied.Subscribe([this] { SnakeDied(); });
    _levelToken =
        _level->OnLevelChanged.Subscribe([this](int level) { OnSnakeLevelChanged.Invoke(level); });
    _movementToken = _movement->OnSnakeMovementChanged.Subscribe(
        [this](ISnakeMovement* m) { OnMovementChanged(m); });
}

void SnakeControllerBase::UnsubscribeFromEvents() {
    if (_collisionHandler)
        _collisionHandler->OnEnterTrigger.Unsubscribe(&_enterTriggerToken);
    if (_model)
        _model->OnNodesCountChanged.Unsubscribe(&_nodesCountToken);
    if (_level) {
        _level->OnSnakeDied.Unsubscribe(&_diedToken);
        _level->OnLevelChanged.Unsubscribe(&_levelToken);
    }
    if (_movement)
        _movement->OnSnakeMovementChanged.Unsubscribe(&_movementToken);
}

void SnakeControllerBase::HandleEat(platform::Collider& other) {
    platform::Node* foodNode = other.node();
    Food* food = foodNode ? foodNode->GetComponent<Food>() : nullptr;
    if (!food)
        return;
    _level->ChangeSnakeLevel(false, food->LevelToAdd(), true);
    // The bulge is sized for the level just reached.
    _model->AddNodesScaleEffect(
        food->GetScaleEffect(_model->Length(), _level->CurrentSnakeLevel()));
    _vibrationService.Vibrate(VibrationPlaceType::Blobs);
    SnakeHead& head = _view->Head();
    if (platform::Node* root = head.ForwardEffectRoot()) {
        _vfxService
            .SpawnEffectToPosition("eat_blue_splash", root->Position(), glm::quat(1, 0, 0, 0))
            .Play();
    }
    if (platform::Node* root = head.UpwardRightEffectRoot()) {
        _vfxService
            .SpawnEffectToPosition("plus_one", root->Position() + glm::vec3(0.0f, 0.0f, -0.3f),
                                   true)
            .Play();
    }
    foodNode->SetActive(false);
    OnFoodEaten.Invoke(FoodType::Blob);
}

void SnakeControllerBase::SnakeDied() {
    _model->SetEffectsActive(false);
    SetInputActive(false);
    OnSnakeDied.Invoke();
}

void SnakeControllerBase::OnMovementChanged(ISnakeMovement* movement) {
    // Only the base steering exists so far: it keeps the forward applier and turns the
    // position effects on; losing the movement turns them off.
    _model->SetActivePositionEffects(movement != nullptr);
}

void SnakeControllerBase::OnNodesCountChanged(int count) {
    _physics->Refresh(count);
}

}  // namespace game
