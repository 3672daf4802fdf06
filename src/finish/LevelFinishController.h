#pragma once
// The finish section of a level. It waits for the player's snake at two volumes: the finish
// line (its effect comes on) and the finish entry, where the snake is topped up to its level's
// length and handed to the finish motion along the route. While the snake climbs, each
// multiplier it reports lights that multiplier's column and effect; on the last platform the
// coin counter shows, the chest opens and its coins fly (the reward is credited coin by coin).
// When the motion ends (and, with the chest, once the coins have landed) the celebration plays
// at the column reached and, a moment later, OnPlayerFinished: the level is won.
//
// Each volume fires once. The wait for the coins is bounded by _moneyEffectTimeout, so a coin
// flight that cannot end (no counter, a broken asset) never holds the finish for ever.
#include <vector>

#include "level/ILevelFinish.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"

namespace platform {
class Collider;
class Node;
}  // namespace platform

namespace game {

class CollisionHandler;
class CustomizableFinishCylinder;
class FinishCamerasController;
class FinishChestController;
class FinishCompleteFXController;
class FinishPath;
class ICoroutineRunnerService;
class MoneyParticles;
class SnakePlayer;
class VibrationService;
struct GameConfig;

class LevelFinishController : public platform::ComponentT<LevelFinishController, ILevelFinish> {
public:
    static constexpr const char* kTypeName = "LevelFinishController";

    // The snake has entered the finish (handed to the finish motion).
    platform::Event<> OnFinishLineEnter;
    // The snake crossed the finish line (the line effect comes on).
    platform::Event<> OnFinishLineCrossed;
    // A multiplier was reached: 1 at the start of the climb, then 2, 3, … (its column lights).
    platform::Event<int> OnMultiplierChanged;
    // The chest on the last platform opens.
    platform::Event<> OnChestOpened;

    float _lastParticlasDelay = 1.0f;
    float _moneyEffectDelay = 0.5f;
    // The longest wait for the coins after the motion ended; then the finish goes on anyway.
    float _moneyEffectTimeout = 8.0f;
    CollisionHandler* _finishHandler = nullptr;
    FinishPath* _finishPath = nullptr;
    FinishCamerasController* _camerasController = nullptr;
    FinishChestController* _chestController = nullptr;
    std::vector<CustomizableFinishCylinder*> _finishCylinders;
    FinishCompleteFXController* _completeFX = nullptr;
    std::vector<platform::Node*> _fxPoints;
    platform::Node* _finishLineFX = nullptr;
    CollisionHandler* _finishLineFXTrigger = nullptr;
    std::vector<platform::Node*> _multilpiersFX;
    MoneyParticles* _moneyParticles = nullptr;
    int _maxMultiplier = 5;

    LevelFinishController() = default;
    // Authored fields only; subscriptions, services and the run's state are the copy's own.
    LevelFinishController(const LevelFinishController& other);
    ~LevelFinishController() override;

    bool IsMoneyEffectCompleted() const { return _isMoneyEffectCompleted; }
    int FinishMultiplier() const { return _finishMultiplier; }
    bool IsFinished() const { return _isFinished; }
    platform::Node* FinishPoint() const;
    platform::Node* ChestTransform() const;
    SnakePlayer* Player() const { return _player; }
    // The effect point the celebration goes to for a multiplier (null without points).
    platform::Node* FxPointFor(int multiplier) const;

    // ILevelFinish
    platform::Node* FinishTrigger() const override;
    int Multiplier() const override { return _finishMultiplier; }

    // Callbacks of the finish motion; public so a test can drive them without a snake.
    void OnMultiplierChanged_Handler(int multiplier);
    void OnLastPlatform_Handler();
    void OnFinishComplete_Handler(bool hasChest);

    void Reflect(platform::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnFinishLineEnter_Handler(platform::Collider& other);
    void OnFinishEnter_Handler(platform::Collider& other);
    void ResolveServices();
    void TopUpBody(SnakePlayer& player);
    void OnMoneyComplete_Handler();
    platform::Routine MoneyVibration(float delay);
    platform::Routine StartMoney();
    platform::Routine WaitForMoneyThenComplete();
    platform::Routine CompleteFinish();

    VibrationService* _vibrationService = nullptr;
    ICoroutineRunnerService* _coroutineService = nullptr;
    const GameConfig* _gameConfig = nullptr;
    SnakePlayer* _player = nullptr;
    int _finishMultiplier = 0;
    bool _isMoneyEffectCompleted = false;
    bool _isLineCrossed = false;
    bool _isStarted = false;
    bool _isLastPlatformReached = false;
    bool _isCompleteRequested = false;
    bool _isFinished = false;
    platform::RoutineHandle _moneyVibration;
    platform::EventToken _lineToken = 0;
    platform::EventToken _finishToken = 0;
    platform::EventToken _moneyToken = 0;
};

}  // namespace game
