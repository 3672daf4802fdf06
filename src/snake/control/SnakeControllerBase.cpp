/*
 * Runs one snake from construction to teardown. The constructor builds the model, movement,
 * physics, view and level around the snake's node, and Init connects their events to handlers here
 * before initializing them. Each Update carries the input's movement through the current applier
 * into the model, then copies the model's state to physics, view and sensors. Sensor and collision
 * events come back as cuts, level changes, bulges, pushes or movement modifiers. When the active
 * movement changes, OnMovementChanged picks the applier that the next Update uses. Objects that
 * subscribe or hold references to the parts rely on the order of construction and release.
 */
#include "snake/control/SnakeControllerBase.h"

#include <algorithm>

#include "framework/IService.h"
#include "framework/ServicesHub.h"
#include "framework/SoundService.h"
#include "framework/VfxEffectsService.h"
#include "framework/VibrationService.h"
#include "level/CollisionHandler.h"
#include "level/Damager.h"
#include "level/Food.h"
#include "level/LevelController.h"
#include "level/Vfx.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "snake/body/NodesScaleEffect.h"
#include "snake/body/SnakeConfig.h"
#include "snake/body/SnakeHead.h"
#include "snake/body/SnakeLevel.h"
#include "snake/body/SnakeModel.h"
#include "snake/body/SnakePhysics.h"
#include "snake/body/SnakeSlicedPart.h"
#include "snake/body/SnakeView.h"
#include "snake/control/EatEnemySnakeHandler.h"
#include "snake/control/ISnakeInputHandler.h"
#include "snake/control/PushSnakeBehaviour.h"
#include "snake/control/SnakeEnemy.h"
#include "snake/control/SnakeTriggers.h"
#include "snake/control/TriggersSequence.h"
#include "snake/movement/BackwardMovementApplier.h"
#include "snake/movement/BackwardPushSnakeMovement.h"
#include "snake/movement/BaseSnakeMovement.h"
#include "snake/movement/ForwardMovementApplier.h"
#include "snake/movement/MovementConfig.h"
#include "snake/movement/PathSnakeMovement.h"
#include "snake/movement/PushSnakeMovement.h"
#include "snake/movement/RotationMovement.h"
#include "snake/movement/SmoothBackwardMovementApplier.h"
#include "snake/movement/SnakeMovement.h"
#include "snake/movement/SuctionSnakeMovement.h"

namespace game {

namespace {

// Effects spawned by this controller are the pooled particle prefabs; size and constraint
// belong to that kind.
Vfx* AsVfx(IVfx& effect) {
    // Null for any other kind of IVfx; callers then skip the sizing but still play the effect.
    return dynamic_cast<Vfx*>(&effect);
}

template <class T>
T& RequireComponent(platform::Node& snake, const char* what) {
    // Checked once here, so the pointers the constructor stores are never null afterwards and the
    // rest of the class uses them directly. The node's path in the error tells which asset lacks
    // the component.
    T* component = snake.GetComponent<T>();
    if (!component)
        throw platform::NullReferenceError(snake.Path() + ": the snake has no " + what);
    return *component;
}

// A snake in a level gets spares for the pieces its cuts leave, one for each blade of the
// level; one outside a level (a preview, a test's bare scene) leaves new pieces. The blades
// are counted (a walk of the whole level) only for the first snake under its parent: the
// others find the spares there and add their one.
void PrepareCuts(SnakeView& view, const platform::Node& snake) {
    const auto* level = snake.GetComponentInParent<LevelController>();
    const platform::Node* parent = snake.Parent();
    if (!level || !parent)
        return;
    std::vector<Damager*> blades;
    // With three blades in the level, the first snake under the parent passes 3 to the view; later
    // ones find spares, skip the walk and pass 0.
    if (SnakeSlicedPart::SpareCount(*parent) == 0)
        level->GetNode().GetComponentsInChildren(blades, true);
    view.PrepareCuts(static_cast<int>(blades.size()));
}

}  // namespace

SnakeControllerBase::SnakeControllerBase(const MovementConfig& movementConfig,
                                         const SnakeConfig& snakeConfig, platform::Node& snake)
    : _movementConfig(movementConfig),
      _snakeConfig(snakeConfig),
      _snake(snake),
      _vfxService(ServicesHub::Container->Resolve<VfxEffectsService>()),
      _vibrationService(ServicesHub::Container->Resolve<VibrationService>()),
      _coroutineRunner(ServicesHub::Container->Resolve<ICoroutineRunnerService>()) {
    _triggers = &RequireComponent<SnakeTriggers>(snake, "SnakeTriggers");
    _collisionHandler = &RequireComponent<CollisionHandler>(snake, "CollisionHandler");
    // The model comes first: the physics, the level and the three appliers are all handed a
    // reference to it.
    _model = std::make_unique<SnakeModel>(snake, snakeConfig);
    // The last argument is the body's radius: a diameter of 0.8 gives 0.4.
    _movement =
        std::make_unique<SnakeMovement>(snake, movementConfig, snakeConfig.Diameter() * 0.5f);
    _physics = std::make_unique<SnakePhysics>(*_model, snakeConfig, snake);
    _view = std::make_unique<SnakeView>(snake, snakeConfig);
    _level = std::make_unique<SnakeLevel>(snakeConfig, *_model, _view.get(), snake);
    // Needs the view's head, so the view must already exist.
    _eatEnemySnakeHandler =
        std::make_unique<EatEnemySnakeHandler>(*this, _view->Head(), _vfxService);
    _forwardApplier = std::make_unique<ForwardMovementApplier>(snake, *_model);
    _backwardApplier = std::make_unique<BackwardMovementApplier>(snake, *_model);
    _smoothBackwardApplier = std::make_unique<SmoothBackwardMovementApplier>(snake, *_model);
    // Update dereferences the applier without a check, so one is chosen before any movement is
    // announced.
    _movementApplier = _forwardApplier.get();
    _bulges.reserve(BULGES_MADE_UP_FRONT);
    for (std::size_t i = 0; i < BULGES_MADE_UP_FRONT; ++i)
        _bulges.push_back(std::make_shared<NodesScaleEffect>(0.0f, 0.0f, 0.0f));
}

std::shared_ptr<NodesScaleEffect> SnakeControllerBase::FreeBulge() {
    // A use count of 1 means only the pool holds the effect. The copy returned raises it to 2, so
    // the same effect is not handed out again until the model and the caller have let go of it.
    // This relies on the single-threaded use of the controller.
    for (const std::shared_ptr<NodesScaleEffect>& bulge : _bulges) {
        if (bulge.use_count() == 1)
            return bulge;
    }
    // All are busy: the pool grows by one and keeps the new effect for later meals. A reallocation
    // of the vector moves only the pointers, so effects in use stay where they are.
    return _bulges.emplace_back(std::make_shared<NodesScaleEffect>(0.0f, 0.0f, 0.0f));
}

SnakeControllerBase::~SnakeControllerBase() {
    // The handlers capture this, and the triggers and the collision handler belong to the node,
    // not to the controller. They must still exist at this point, and must not keep a handler that
    // outlives the controller.
    UnsubscribeFromEvents();
}

void SnakeControllerBase::Init() {
    // Subscribing comes first so that an event raised while the parts initialize, such as a node
    // count change from the level, already reaches its handler.
    SubscribeToEvents();
    _model->Initialize();
    _view->Initialize();
    PrepareCuts(*_view, _snake);
    // The level works on both the model and the view, so it is initialized after them.
    _level->Initialize(_snakeConfig.DefaultLevel());
    _triggers->Initialize();
}

void SnakeControllerBase::Dispose() {
    // The handle is valid only while a routine is pending, because the routine clears it at its
    // own end. The event subscriptions are not touched here; the destructor removes them.
    if (_invincibilityCoroutine.Valid())
        _coroutineRunner.StopCoroutine(_invincibilityCoroutine);
    _invincibilityCoroutine = {};
    _view->Dispose();
}

void SnakeControllerBase::Update() {
    glm::vec3 movement(0.0f);
    // Without a handler, or when it reports no movement, only the applier is skipped: the body is
    // still simulated and drawn.
    if (_inputHandler && _inputHandler->HandleInput(movement)) {
        _movementApplier->ApplyMovement(movement);
    }
    // The order matters from here: the model settles the nodes for this frame, and the colliders,
    // the view and the sensors then read that result. Moving any of them above this call would
    // leave it one frame behind.
    _model->Simulate(platform::Time::DeltaTime());
    _physics->RefreshPartPositions();
    _physics->RefreshCollidersScale();
    _view->UpdateView(_model->Nodes(), _model->GetUpVector());
    _triggers->UpdatePosition(_snake.Position());
    _triggers->UpdateDirection(_model->Direction());
}

void SnakeControllerBase::LateUpdate() {
    _view->ApplyMeshChanges();
}

void SnakeControllerBase::SetInputActive(bool isActive) {
    if (_inputHandler)
        _inputHandler->SetActive(isActive);
}

void SnakeControllerBase::MountToHead(const platform::Node& hatTemplate) {
    _view->MountHat(hatTemplate);
    _vibrationService.Vibrate(VibrationPlaceType::Hat);
}

void SnakeControllerBase::MountMadeToHead(platform::Node& hat, bool active) {
    _view->MountMadeHat(hat, active);
    _vibrationService.Vibrate(VibrationPlaceType::Hat);
}

void SnakeControllerBase::RemoveHat() {
    _view->RemoveHat();
}

void SnakeControllerBase::SetMaterial(std::shared_ptr<platform::Material> headMat,
                                      std::shared_ptr<platform::Material> bodyMat) {
    // The view takes the body first and the head second, the reverse of this method. Both have the
    // same type, so the compiler would not notice a swap.
    _view->SetMaterial(std::move(bodyMat), std::move(headMat));
}

void SnakeControllerBase::SubscribeToEvents() {
    // Makes a repeated Init harmless: without it each handler would be registered twice and its
    // token overwritten, leaving the first registration impossible to remove.
    UnsubscribeFromEvents();
    _sensorMovementToken = _triggers->OnSnakeMovementChanged.Subscribe(
        [this](std::shared_ptr<ISnakeMovement> m) { OnSensorMovement(m); });
    _snakeEnemyToken = _triggers->OnSnakeEnemy.Subscribe(
        [this](SnakeEnemy* enemy, int bittenPartIndex) { OnSnakeEnemy(enemy, bittenPartIndex); });
    _foodAreaToken =
        _triggers->OnFoodInsideArea.Subscribe([this](bool inside) { OnFoodInsideArea(inside); });
    _obstacleToken = _triggers->OnDetectObstacle.Subscribe(
        [this](const glm::vec3& direction, const glm::vec3& closestPoint) {
            OnDetectObstacle(direction, closestPoint);
        });
    _enterTriggerToken = _collisionHandler->OnEnterTrigger.Subscribe(
        [this](platform::Collider& other) { OnCollisionEnterTriggerHandler(other); });
    _nodesCountToken =
        _model->OnNodesCountChanged.Subscribe([this](int count) { OnNodesCountChanged(count); });
    _diedToken = _level->OnSnakeDied.Subscribe([this] { SnakeDied(); });
    _levelToken =
        _level->OnLevelChanged.Subscribe([this](int level) { OnSnakeLevelChanged.Invoke(level); });
    _movementToken = _movement->OnSnakeMovementChanged.Subscribe(
        [this](ISnakeMovement* m) { OnMovementChanged(m); });
}

void SnakeControllerBase::UnsubscribeFromEvents() {
    if (_triggers) {
        _triggers->OnSnakeMovementChanged.Unsubscribe(&_sensorMovementToken);
        _triggers->OnSnakeEnemy.Unsubscribe(&_snakeEnemyToken);
        _triggers->OnFoodInsideArea.Unsubscribe(&_foodAreaToken);
        _triggers->OnDetectObstacle.Unsubscribe(&_obstacleToken);
    }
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

void SnakeControllerBase::PlaySound(const char* name) {
    // The service is null unless a derived class sets it, so callers need no check of their own.
    if (_soundService)
        _soundService->Play(name);
}

// --- contact rules ---

void SnakeControllerBase::HandleDamagers(platform::Collider& other) {
    platform::Node* node = other.node();
    if (!node || !node->GetComponent<Damager>() || _isInvincible)
        return;
    // FindPartIndex may give an index outside the body; Slice clamps it. The flag set afterwards
    // makes further blade contacts return early until the routine ends, so one pass through a
    // blade does not cut repeatedly.
    Slice(_model->FindPartIndex(node));
    _isInvincible = true;
    _invincibilityCoroutine = _coroutineRunner.StartCoroutine(Invincibility(), _lifetime);
}

platform::Routine SnakeControllerBase::Invincibility() {
    // Starts with the flag already set by HandleDamagers and only has to clear it. Tying the
    // routine to _lifetime keeps it from resuming on a destroyed controller.
    co_await platform::WaitSeconds{_snakeConfig.InvincibilityAfterSlice()};
    _isInvincible = false;
    _invincibilityCoroutine = {};
}

void SnakeControllerBase::HandleTrigger(platform::Collider& other) {
    platform::Node* node = other.node();
    TriggersSequence* gate = node ? node->GetComponent<TriggersSequence>() : nullptr;
    if (!gate)
        return;
    // Runs before the effects below, so the node scale they are sized with is read after the gate
    // has acted on the level.
    gate->Execute(*_level);
    _vibrationService.Vibrate(VibrationPlaceType::Gates);
    PlaySound(gate->IsNegateEffect() ? "gate_bad" : "gate_good");
    SnakeHead& head = _view->Head();
    if (platform::Node* root = head.UpwardEffectRoot()) {
        IVfx& effect = _vfxService.SpawnEffectToPosition(
            gate->IsNegateEffect() ? "bad_selection" : "good_selection",
            root->Position() + glm::vec3(0.0f, 0.0f, -1.0f), true);
        if (Vfx* vfx = AsVfx(effect))
            vfx->SetSize(_model->NodeScaleMultiplier() * 0.75f, true);
        effect.Play();
    }
    _vfxService.SpawnEffectToPosition("get_hat", node->Position(), true).Play();
}

void SnakeControllerBase::HandleEat(platform::Collider& other) {
    platform::Node* foodNode = other.node();
    Food* food = foodNode ? foodNode->GetComponent<Food>() : nullptr;
    if (!food)
        return;
    _level->ChangeSnakeLevel(false, food->LevelToAdd(), true);
    // The bulge is sized for the level just reached.
    std::shared_ptr<NodesScaleEffect> bulge = FreeBulge();
    *bulge = food->ScaleEffect(_model->Length(), _level->CurrentSnakeLevel());
    _model->AddNodesScaleEffect(std::move(bulge));
    _vibrationService.Vibrate(VibrationPlaceType::Blobs);
    SnakeHead& head = _view->Head();
    if (platform::Node* root = head.ForwardEffectRoot()) {
        _vfxService
            .SpawnEffectToPosition("eat_blue_splash", root->Position(), glm::quat(1, 0, 0, 0))
            .Play();
    }
    if (platform::Node* root = head.UpwardRightEffectRoot()) {
        IVfx& effect = _vfxService.SpawnEffectToPosition(
            "plus_one", root->Position() + glm::vec3(0.0f, 0.0f, -0.3f), true);
        if (Vfx* vfx = AsVfx(effect)) {
            // Ties the label to the head's effect root; a splash spawned above gets only a
            // position.
            vfx->SetParentConstraint(root);
            vfx->SetSize(_model->NodeScaleMultiplier() * 0.65f, true);
        }
        effect.Play();
    }
    // The food is switched off rather than destroyed, and before listeners hear of the meal, so
    // they find it already gone from play.
    foodNode->SetActive(false);
    OnFoodEaten.Invoke(FoodType::Blob);
}

void SnakeControllerBase::Slice(int startSlicingPartIndex) {
    _vibrationService.Vibrate(VibrationPlaceType::SnakeSlice);
    PlaySound("cut");
    const int count = static_cast<int>(_model->Nodes().size());
    // Index 0 is the head and is never cut off: 0 or a negative index becomes 1, and an index past
    // the end becomes the node count. The inner max keeps the upper bound at 1 for an empty body,
    // since clamp needs low not above high.
    const int i = std::clamp(startSlicingPartIndex, 1, std::max(count, 1));
    // The view is given the nodes before the model starts slicing, while the list still covers the
    // whole body.
    _view->Slice(_model->Nodes(), i);
    _model->RemoveAllEffectSyncNodes();
    _model->StartSlicing(i);
    const int first = _snakeConfig.InitNodesCount();
    // Guards the division below against a configured length of zero.
    const int per = std::max(_snakeConfig.LengthForOneLevel(), 1);
    if (i + 1 < first && _level->CurrentSnakeLevel() == 1) {
        platform::Log::Info("[SLICE] should die");
        _level->ChangeSnakeLevel(0);
    } else if (i + 1 < first) {
        _level->ChangeSnakeLevel(1);
        // The size is read again because count dates from before the cut. With an initial count of
        // 10 and 6 nodes left, 4 are added, bringing the snake back to its starting length at
        // level 1.
        _model->AddNodesFromEnd(first - static_cast<int>(_model->Nodes().size()));
        platform::Log::Info("[SLICE] should grow after slice");
    } else {
        // With first 10 and per 5, a cut at 24 gives (25 - 10 - 5) / 5 = 2. A cut at 12 gives -2 /
        // 5, which truncates to 0 and is raised to 1: in this branch the snake always survives.
        const int level = (i + 1 - first - per) / per;
        _level->ChangeSnakeLevel(std::max(level, 1));
    }
}

// --- sensors ---

void SnakeControllerBase::OnFoodInsideArea(bool inside) {
    if (inside)
        _view->Head().OpenMouth();
    else
        _view->Head().CloseMouth();
}

void SnakeControllerBase::OnDetectObstacle(const glm::vec3& direction,
                                           const glm::vec3& closestPoint) {
    // The hit effect ends and hides itself; it is only switched on here.
    _vfxService.SpawnEffectToPosition("hit", closestPoint, true);
    _vibrationService.Vibrate(VibrationPlaceType::ObstaclesHit);
    PlaySound("pushed_back");
    // The push is worked out from the snake's heading and the obstacle's direction, and gets the
    // controller through Initialize, which must therefore come before Behave.
    PushSnakeBehaviour push(_model->Direction(), direction);
    push.Initialize(*this);
    push.Behave();
}

// The meal is announced through the callback given to the handler, so OnFoodEaten is raised when
// the handler calls it and not by this method.
void SnakeControllerBase::OnSnakeEnemy(SnakeEnemy* enemy, int bittenPartIndex) {
    // Too big, or eaten before: nothing (a too-big enemy pushes through the obstacle sensor).
    if (enemy)
        _eatEnemySnakeHandler->SetSnakeBehaviour(*enemy, bittenPartIndex,
                                                 [this] { OnFoodEaten.Invoke(FoodType::Snake); });
}

void SnakeControllerBase::OnSensorMovement(const std::shared_ptr<ISnakeMovement>& movement) {
    if (auto rotation = std::dynamic_pointer_cast<RotationMovement>(movement)) {
        _movement->SetMovementModifier(rotation);
        // Uses the body's present radius, not the configured one: a scale of 1.5 and a diameter of
        // 0.8 give 0.6.
        rotation->Initialize(_model->NodeScaleMultiplier() * 0.5f * _snakeConfig.Diameter());
        // The completion handler lives on the movement, which the controller's movement owns.
        rotation->OnComplete.Subscribe([this] {
            _movement->RemoveMovementModifier();
            platform::Log::Info("[BUG] Rotation Movement Finished");
        });
    } else if (auto path = std::dynamic_pointer_cast<PathSnakeMovement>(movement)) {
        _movement->SetMovementModifier(path);
        // A path needs no radius; only its end is watched, to hand control back to the movement
        // beneath the modifier.
        path->OnComplete.Subscribe([this] { _movement->RemoveMovementModifier(); });
    }
}

void SnakeControllerBase::OnMovementChanged(ISnakeMovement* movement) {
    // With no movement the applier and the model's movement type stay as they were; only the
    // position effects stop.
    if (!movement) {
        _model->SetActivePositionEffects(false);
        return;
    }
    _model->SetActivePositionEffects(dynamic_cast<BaseSnakeMovement*>(movement) != nullptr);
    if (dynamic_cast<SuctionSnakeMovement*>(movement)) {
        _movementApplier = _backwardApplier.get();
        // The effects stay off until a steering movement switches them on again; the backward push
        // below leaves them as it finds them.
        _model->SetEffectsActive(false);
        _model->SetMovement(SnakeMovementType::SuctionSnakeMovement);
    } else if (dynamic_cast<BackwardPushSnakeMovement*>(movement)) {
        _movementApplier = _smoothBackwardApplier.get();
        _model->SetMovement(SnakeMovementType::BackwardPushSnakeMovement);
    } else if (dynamic_cast<BaseSnakeMovement*>(movement)) {
        // The steering and the side push (a kind of steering) run head first.
        _movementApplier = _forwardApplier.get();
        _model->SetEffectsActive(true);
        _model->SetMovement(SnakeMovementType::BaseSnakeMovement);
    }
    // A path or a pipe spiral keeps the applier and the model's movement it found.
}

void SnakeControllerBase::OnNodesCountChanged(int count) {
    _physics->Refresh(count);
    // Only suction selects the backward applier, so comparing with it tells a snake being
    // swallowed from one that was merely cut short. During suction 9 nodes hide the plate and 10
    // do not.
    if (count < NODES_THRESHOLD && _movementApplier == _backwardApplier.get())
        _level->SetLevelPlaneActive(false);
}

// Reached through the level's event, so a derived override runs as well. Listeners are told last
// because one may tear the snake down, as SnakeEnemy does by asking the scene to destroy it.
void SnakeControllerBase::SnakeDied() {
    _model->SetEffectsActive(false);
    SetInputActive(false);
    OnSnakeDied.Invoke();
}

}  // namespace game
