/*
 * Runs the end of a level, from the trigger contacts to the final event. Entering the finish tops
 * up the snake's body and hands the player the route with three callbacks, which report
 * multipliers, the last platform and completion. The last platform starts the chest, the coins and
 * the vibration; completion with a chest waits for the coins, then plays the effect and raises
 * OnPlayerFinished after a delay. One-way flags let the line crossing, the start, the last
 * platform and the completion each take effect once.
 */
#include "finish/LevelFinishController.h"

#include <cmath>

#include "finish/CustomizableFinishCylinder.h"
#include "finish/FinishCamerasController.h"
#include "finish/FinishChestController.h"
#include "finish/FinishCompleteFXController.h"
#include "finish/FinishPath.h"
#include "finish/MoneyParticles.h"
#include "framework/IService.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "framework/VibrationService.h"
#include "level/CollisionHandler.h"
#include "level/PlayerContact.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "snake/body/SnakeConfig.h"
#include "snake/body/SnakeLevel.h"
#include "snake/body/SnakeModel.h"
#include "snake/control/SnakePlayer.h"
#include "snake/control/SnakePlayerController.h"
#include "ui/UICoinDataView.h"

namespace game {

// Takes the same fields that Reflect visits and leaves out the run's flags, tokens and services,
// so a copy does not inherit a finish already under way. A new authored field belongs in both
// lists.
LevelFinishController::LevelFinishController(const LevelFinishController& other)
    : ComponentT(other),
      _lastParticlasDelay(other._lastParticlasDelay),
      _moneyEffectDelay(other._moneyEffectDelay),
      _moneyEffectTimeout(other._moneyEffectTimeout),
      _finishHandler(other._finishHandler),
      _finishPath(other._finishPath),
      _camerasController(other._camerasController),
      _chestController(other._chestController),
      _finishCylinders(other._finishCylinders),
      _completeFX(other._completeFX),
      _fxPoints(other._fxPoints),
      _finishLineFX(other._finishLineFX),
      _finishLineFXTrigger(other._finishLineFXTrigger),
      _multilpiersFX(other._multilpiersFX),
      _moneyParticles(other._moneyParticles),
      _maxMultiplier(other._maxMultiplier) {}

LevelFinishController::~LevelFinishController() = default;

void LevelFinishController::Reflect(platform::FieldVisitor& v) {
    v("_lastParticlasDelay", _lastParticlasDelay);
    v("_moneyEffectDelay", _moneyEffectDelay);
    v("_moneyEffectTimeout", _moneyEffectTimeout);
    v("_finishHandler", _finishHandler);
    v("_finishPath", _finishPath);
    v("_camerasController", _camerasController);
    v("_chestController", _chestController);
    v("_finishCylinders", _finishCylinders);
    v("_completeFX", _completeFX);
    v("_fxPoints", _fxPoints);
    v("_finishLineFX", _finishLineFX);
    v("_finishLineFXTrigger", _finishLineFXTrigger);
    v("_multilpiersFX", _multilpiersFX);
    v("_moneyParticles", _moneyParticles);
    v("_maxMultiplier", _maxMultiplier);
}

platform::Node* LevelFinishController::FinishPoint() const {
    return _finishHandler ? &_finishHandler->GetNode() : nullptr;
}

platform::Node* LevelFinishController::ChestTransform() const {
    return _chestController ? &_chestController->GetNode() : nullptr;
}

platform::Node* LevelFinishController::FinishTrigger() const {
    // Without a separate line trigger the finish entry stands in for it; the result is null when
    // neither is set.
    return _finishLineFXTrigger ? &_finishLineFXTrigger->GetNode() : FinishPoint();
}

void LevelFinishController::ResolveServices() {
    // _gameConfig is assigned last and doubles as the mark that all three are resolved. Without a
    // container nothing is set, so the later calls on entering the finish and on the last platform
    // try again.
    if (!ServicesHub::Container || _gameConfig)
        return;
    _vibrationService = &ServicesHub::Container->Resolve<VibrationService>();
    _coroutineService = &ServicesHub::Container->Resolve<ICoroutineRunnerService>();
    _gameConfig = &ServicesHub::Container->Resolve<ResourcesService>().GameConfig();
}

void LevelFinishController::Start() {
    ResolveServices();
    // The finish effect is parented to one of these points as the level completes, in play.
    for (platform::Node* point : _fxPoints) {
        if (point)
            point->ReserveChildren(point->ChildCount() + 1);
    }
}

void LevelFinishController::OnEnable() {
    // Subscribes just to what is still to come, so switching the component off and on does not
    // bring back a handler whose moment has passed.
    if (_finishLineFXTrigger && !_isLineCrossed) {
        _lineToken = _finishLineFXTrigger->OnEnterTrigger.Subscribe(
            [this](platform::Collider& other) { OnFinishLineEnter_Handler(other); });
    }
    if (_finishHandler && !_isStarted) {
        _finishToken = _finishHandler->OnEnterTrigger.Subscribe(
            [this](platform::Collider& other) { OnFinishEnter_Handler(other); });
    }
}

void LevelFinishController::OnDisable() {
    if (_finishLineFXTrigger)
        _finishLineFXTrigger->OnEnterTrigger.Unsubscribe(&_lineToken);
    if (_finishHandler)
        _finishHandler->OnEnterTrigger.Unsubscribe(&_finishToken);
    if (_moneyParticles)
        _moneyParticles->OnComplete.Unsubscribe(&_moneyToken);
}

void LevelFinishController::OnFinishLineEnter_Handler(platform::Collider& other) {
    if (_isLineCrossed || !PlayerSnakeOf(other))
        return;
    _isLineCrossed = true;
    // Needs no null test, as this handler is reached through that trigger's own event.
    _finishLineFXTrigger->OnEnterTrigger.Unsubscribe(&_lineToken);
    if (_finishLineFX)
        _finishLineFX->SetActive(true);
    if (OnFinishLineCrossed.HasSubscribers())
        OnFinishLineCrossed.Invoke();
}

void LevelFinishController::OnFinishEnter_Handler(platform::Collider& other) {
    // The snake root has several volumes and may touch the entry with each: it starts once.
    if (_isStarted || !PlayerSnakeOf(other))
        return;
    platform::Node* entering = other.node();
    SnakePlayer* player = entering ? entering->GetComponent<SnakePlayer>() : nullptr;
    // Leaves before _isStarted is set, so a contact without a usable player does not use up the
    // one start.
    if (!player || !player->SnakeController() || !_finishPath)
        return;
    _isStarted = true;
    _finishHandler->OnEnterTrigger.Unsubscribe(&_finishToken);
    ResolveServices();
    // Has to come before SetFinishState: the climb's stopping distance is worked out from the
    // body's length as the finish begins.
    TopUpBody(*player);
    // The callbacks capture this component, which must therefore outlive the player's use of them.
    player->SetFinishState(
        *_finishPath, _camerasController,
        [this](bool hasChest) { OnFinishComplete_Handler(hasChest); },
        [this](int multiplier) { OnMultiplierChanged_Handler(multiplier); },
        [this] { OnLastPlatform_Handler(); });
    _player = player;
    if (OnFinishLineEnter.HasSubscribers())
        OnFinishLineEnter.Invoke();
}

void LevelFinishController::TopUpBody(SnakePlayer& player) {
    SnakePlayerController& run = *player.SnakeController();
    SnakeModel& model = run.Model();
    // Runs before the nodes are counted below, so that its effect on the body is part of the
    // count.
    model.ForceAddNodes();
    const SnakeConfig& config = run.Config();
    const int level = run.Level().CurrentSnakeLevel();
    const int per = config.LengthForOneLevel();
    const int first = config.InitNodesCount();
    // Together with the next line this aims at (level - 1) * per nodes, as first cancels out.
    // Level 5, per 10 and first 4 give a = 36 and a target of 40, so a body of 33 gets 7 more. A
    // body already that long is left as it is.
    const int a = static_cast<int>(std::floor(static_cast<double>(level) * per - first - per));
    const int n = a + first - static_cast<int>(model.Nodes().size());
    if (n > 0)
        model.AddNodesFromEnd(n);
}

void LevelFinishController::OnMultiplierChanged_Handler(int multiplier) {
    // Kept for CompleteFinish, which picks the effect's point from the last multiplier reported.
    _finishMultiplier = multiplier;
    const std::size_t i = static_cast<std::size_t>(multiplier - 1);
    // Multiplier 1 lights entry 0. The lists may be shorter than the multipliers or have empty
    // entries; those reports still vibrate and reach the listeners.
    if (multiplier >= 1 && i < _finishCylinders.size() && _finishCylinders[i])
        _finishCylinders[i]->SetState(true);
    if (multiplier >= 1 && i < _multilpiersFX.size() && _multilpiersFX[i])
        _multilpiersFX[i]->SetActive(true);
    if (_vibrationService)
        _vibrationService->Vibrate(VibrationPlaceType::FinishColumns);
    if (OnMultiplierChanged.HasSubscribers())
        OnMultiplierChanged.Invoke(multiplier);
}

void LevelFinishController::OnLastPlatform_Handler() {
    // The chest pays once, however the last platform is reported.
    if (_isLastPlatformReached)
        return;
    _isLastPlatformReached = true;
    ResolveServices();
    // On this component rather than the shared runner: the pulses stop with the finish, and
    // never outlive it.
    _moneyVibration = Routines().StartCoroutine(MoneyVibration(_moneyEffectDelay));
    if (_moneyParticles) {
        // Subscribed before StartMoney can activate the particles, so their completion cannot be
        // missed.
        _moneyToken = _moneyParticles->OnComplete.Subscribe([this] { OnMoneyComplete_Handler(); });
    }
    if (UICoinDataView* counter = UICoinDataView::Instance())
        counter->Show();
    if (_chestController)
        _chestController->Activate();
    // Raised as the chest is told to open; the chest's own event of the same name comes after its
    // animation time.
    if (OnChestOpened.HasSubscribers())
        OnChestOpened.Invoke();
    Routines().StartCoroutine(StartMoney());
}

void LevelFinishController::OnMoneyComplete_Handler() {
    if (_moneyVibration.Valid())
        Routines().StopCoroutine(_moneyVibration);
    // Clears the handle, so that WaitForMoneyThenComplete does not try to stop the same coroutine
    // again.
    _moneyVibration = {};
    // Lets WaitForMoneyThenComplete go on at its next check.
    _isMoneyEffectCompleted = true;
}

platform::Routine LevelFinishController::MoneyVibration(float delay) {
    co_await platform::WaitSeconds{delay};
    // One pulse request per frame. Without _moneyParticles nothing sets the flag, and the time-out
    // in WaitForMoneyThenComplete ends the pulses instead.
    while (!_isMoneyEffectCompleted) {
        if (_vibrationService)
            _vibrationService->Vibrate(VibrationPlaceType::LevelChestMoney);
        co_await platform::NextFrame{};
    }
}

platform::Routine LevelFinishController::StartMoney() {
    // The same delay that MoneyVibration is given, so pulses and coins begin together.
    co_await platform::WaitSeconds{_moneyEffectDelay};
    if (_moneyParticles)
        _moneyParticles->Activate();
}

void LevelFinishController::OnFinishComplete_Handler(bool hasChest) {
    if (_isCompleteRequested)
        return;
    _isCompleteRequested = true;
    if (hasChest)
        Routines().StartCoroutine(WaitForMoneyThenComplete());
    else
        Routines().StartCoroutine(CompleteFinish());
}

platform::Routine LevelFinishController::WaitForMoneyThenComplete() {
    // The time-out counts from the snake's arrival at the route's end, not from the start of the
    // coins: arriving at 20 s with a time-out of 5 s gives up at 25 s. Coins that have already
    // landed cause no wait.
    const double giveUpAt = platform::Time::TimeSinceStart() + _moneyEffectTimeout;
    while (!_isMoneyEffectCompleted && platform::Time::TimeSinceStart() < giveUpAt)
        co_await platform::NextFrame{};
    if (!_isMoneyEffectCompleted) {
        platform::Log::Warning(
            "{}: the chest's coins did not land within {} s; the finish goes on without them",
            GetNode().Path(), _moneyEffectTimeout);
        // The flag is still false here, so the vibration loop would go on by itself unless
        // stopped.
        if (_moneyVibration.Valid())
            Routines().StopCoroutine(_moneyVibration);
        _moneyVibration = {};
    }
    co_await CompleteFinish();
}

platform::Node* LevelFinishController::FxPointFor(int multiplier) const {
    if (_fxPoints.empty())
        return nullptr;
    // With five points and a maximum of 10, multiplier 3 takes index 2, while 7 runs past the list
    // and takes the last point, as 10 does. Anything below 1 takes the first.
    if (multiplier >= _maxMultiplier)
        return _fxPoints.back();
    const int i = multiplier - 1;
    if (i < 0)
        return _fxPoints.front();
    return i < static_cast<int>(_fxPoints.size()) ? _fxPoints[i] : _fxPoints.back();
}

platform::Routine LevelFinishController::CompleteFinish() {
    if (_completeFX) {
        // A missing effect or point skips just the effect; the delay and the final event still
        // follow, so the level can end.
        if (platform::Node* point = FxPointFor(_finishMultiplier))
            _completeFX->ActivateOn(*point);
    }
    co_await platform::WaitSeconds{_lastParticlasDelay};
    // Set before the event, so listeners that ask already find the finish done.
    _isFinished = true;
    if (OnPlayerFinished.HasSubscribers())
        OnPlayerFinished.Invoke();
}

}  // namespace game
