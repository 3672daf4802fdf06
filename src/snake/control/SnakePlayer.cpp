/*
 * Drives the player's snake through one current controller, which starts as the run controller and
 * becomes the finish controller when SetFinishState is called. Init has to come first: it builds
 * both controllers, and until then the frame calls and the other methods do nothing. The head, hat
 * and level plate methods reach only the run controller, so they stop having an effect once the
 * finish begins. Disabling the component or destroying it releases both controllers.
 */
#include "snake/control/SnakePlayer.h"

#include "framework/IService.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "snake/body/SnakeLevel.h"
#include "snake/body/SnakePhysics.h"
#include "snake/body/SnakeView.h"
#include "snake/control/SnakeOutfit.h"
#include "snake/control/SnakePlayerController.h"

namespace game {

// A template's copy starts without a controller: Init builds it for the spawned snake.
SnakePlayer::SnakePlayer(const SnakePlayer& other)
    : platform::ComponentT<SnakePlayer>(other), ISnakePlayer(other) {}

SnakePlayer::~SnakePlayer() {
    ReleaseController();
}

void SnakePlayer::Init() {
    const GameConfig& config = ServicesHub::Container->Resolve<ResourcesService>().GameConfig();
    auto controller = std::make_unique<SnakePlayerController>(config.SnakeConfig(),
                                                              config.MovementConfig(), *node());
    // Subscribed before the controller's Init, so a level change raised during start-up already
    // reaches OnLevelChanged.
    _diedToken = controller->OnSnakeDied.Subscribe([this] { OnControllerDied(); });
    _levelToken = controller->OnSnakeLevelChanged.Subscribe([this](int level) {
        if (OnLevelChanged.HasSubscribers())
            OnLevelChanged.Invoke(level);
    });
    _runController = controller.get();
    _runOwner = std::move(controller);
    // Built around the run controller but left idle; SetFinishState gives it its arguments and
    // makes it current.
    _finishController.emplace(*_runController);
    _controller = _runController;
    _controller->Init();
    // The snake starts every level in what the player wears.
    SnakeOutfit::WearSelected(*_runController);
}

// Comparing the two pointers is what tells run from finish: _runController stays set during the
// finish, but _controller no longer equals it, so callers get null.
SnakePlayerController* SnakePlayer::SnakeController() const {
    return _controller != nullptr && _controller == _runController ? _runController : nullptr;
}

void SnakePlayer::SetFinishState(FinishPath& path, FinishCamerasController* camerasController,
                                 std::function<void(bool)> completeCallback,
                                 std::function<void(int)> finishMultiplierCallback,
                                 std::function<void()> onLastPlatformCallback) {
    SnakePlayerController* run = SnakeController();
    if (!run)
        return;
    if (ServicesHub::Container)
        ServicesHub::Container->Resolve<ICoroutineRunnerService>().StopAllCoroutines();
    // From here on a death or level change of the run controller no longer reaches this component,
    // so the finish cannot trigger OnControllerDied through it.
    run->OnSnakeDied.Unsubscribe(&_diedToken);
    run->OnSnakeLevelChanged.Unsubscribe(&_levelToken);
    run->Physics().RemoveAllParts();
    run->Level().SetLevelPlaneActive(false);

    const GameConfig& config = ServicesHub::Container->Resolve<ResourcesService>().GameConfig();
    SnakePlayerFinishController::ControllerArguments arguments;
    arguments.SnakeTransform = node();
    arguments.BasePlayerController = run;
    arguments.SnakeConfig = &config.SnakeConfig();
    arguments.MovementConfig = &config.MovementConfig();
    arguments.FinishConfig = &config.FinishConfig();
    arguments.FinishPath = &path;
    arguments.CamerasController = camerasController;
    // The callbacks are moved into the arguments, and the arguments into Begin, so neither may be
    // read here afterwards.
    arguments.CompleteCallback = std::move(completeCallback);
    arguments.FinishMultiplierCallback = std::move(finishMultiplierCallback);
    arguments.OnLastPlatformCallback = std::move(onLastPlatformCallback);
    _finishController->Begin(std::move(arguments));
    // The switch comes after Begin, so the finish controller has its arguments before Init and the
    // first frame call. It also makes a second SetFinishState return at the top, because
    // SnakeController() is now null.
    _controller = &*_finishController;
    _controller->Init();
}

void SnakePlayer::SetLevelPlaneActive(bool isActive) {
    if (SnakePlayerController* c = SnakeController())
        c->Level().SetLevelPlaneActive(isActive);
}

platform::Node* SnakePlayer::Head() const {
    SnakePlayerController* c = SnakeController();
    return c ? &c->View().HeadTransform() : nullptr;
}

void SnakePlayer::MountToHead(const platform::Node& hatTemplate) {
    if (SnakePlayerController* c = SnakeController())
        c->MountToHead(hatTemplate);
}

void SnakePlayer::MountMadeToHead(platform::Node& hat, bool active) {
    if (SnakePlayerController* c = SnakeController())
        c->MountMadeToHead(hat, active);
}

void SnakePlayer::Update() {
    if (_controller)
        _controller->Update();
}

void SnakePlayer::LateUpdate() {
    if (_controller)
        _controller->LateUpdate();
}

void SnakePlayer::OnDisable() {
    ReleaseController();
}

// Runs inside the controller's OnSnakeDied. Listeners of OnPlayerDied are told first, while the
// component is still in place.
void SnakePlayer::OnControllerDied() {
    OnPlayerDied.Invoke();
    // The body stays in its fail pose; nothing drives it any more.
    if (platform::Scene* scene = GetScene())
        scene->Destroy(this);
}

// Called from both OnDisable and the destructor. The first call clears _controller, so a second
// one returns at once and nothing is disposed twice.
void SnakePlayer::ReleaseController() {
    if (!_controller)
        return;
    _controller->OnSnakeDied.Unsubscribe(&_diedToken);
    _controller->OnSnakeLevelChanged.Unsubscribe(&_levelToken);
    // Unsubscribing came first, so nothing raised during Dispose can call back into this
    // component.
    _controller->Dispose();
    _controller = nullptr;
    // The finish controller drives the run controller's nodes and view: it goes first.
    _finishController.reset();
    _runOwner.reset();
    _runController = nullptr;
}

}  // namespace game
