/*
 * Drives a tutorial as a chain of event subscriptions, with at most one zone armed at a time. A
 * loaded level subscribes to player spawns and arms the current step; a spawn hooks the snake's
 * food and death events; a finished zone or matching food leads to CompleteStep, which moves the
 * chain on. Zones must register before the level-loaded event, because arming looks them up then.
 * Reset drops these subscriptions and the zones, while the two level subscriptions made in Init
 * last until Dispose.
 */
#include "framework/TutorialService.h"

#include <stdexcept>

#include "economy/TinyPlayerData.h"
#include "framework/ITutorialScreen.h"
#include "framework/LevelsMangerService.h"
#include "framework/PlayerService.h"
#include "level/LevelController.h"
#include "level/TutorialElement.h"
#include "platform/core/Node.h"
#include "snake/control/SnakePlayer.h"
#include "snake/control/SnakePlayerController.h"

namespace game {

void TutorialService::Init() {
    _loadedToken = _levels.OnLevelLoaded.Subscribe([this] {
        _hasLevel = true;
        OnLevelLoaded_Handler();
    });
    _removedToken = _levels.OnLevelRemoved.Subscribe([this] {
        _hasLevel = false;
        Reset();
    });
}

void TutorialService::Dispose() {
    Reset();
    _levels.OnLevelLoaded.Unsubscribe(&_loadedToken);
    _levels.OnLevelRemoved.Unsubscribe(&_removedToken);
}

TutorialType TutorialService::TypeOf(FoodType food) {
    switch (food) {
        case FoodType::Blob:
            return TutorialType::Blob;
        case FoodType::Snake:
            return TutorialType::Snake;
        default:
            throw std::invalid_argument("food");
    }
}

void TutorialService::RegisterTutorialElement(TutorialElement& element) {
    _steps.emplace(element.Step(), &element);
}

TutorialElement* TutorialService::CurrentElement() const {
    auto it = _steps.find(_currentTutorialStep);
    return it == _steps.end() ? nullptr : it->second;
}

void TutorialService::OnLevelLoaded_Handler() {
    LevelController* level = _levels.CurrentLevelController();
    if (!level || !level->IsTutorialLevel() ||
        TinyPlayerData::GetTutorialLevelComplete(_levels.CurrentLevelIndex()))
        return;
    // Drops the subscription of an earlier load first, so a level loaded twice without a removal
    // between does not handle each spawn twice.
    _player.OnPlayerSpawned.Unsubscribe(&_spawnedToken);
    _spawnedToken = _player.OnPlayerSpawned.Subscribe(
        [this](platform::Node* p) { OnPlayerSpawned_Handler(p); });
    ArmCurrentStep();
}

void TutorialService::OnPlayerSpawned_Handler(platform::Node* player) {
    // A respawn replaces the snake being followed. Letting go comes before the checks, so a player
    // without a controller leaves no old snake hooked up.
    ForgetSnake();
    SnakePlayer* snake = player ? player->GetComponent<SnakePlayer>() : nullptr;
    SnakePlayerController* controller = snake ? snake->SnakeController() : nullptr;
    if (!controller)
        return;
    _foodSource = &controller->OnFoodEaten;
    _foodToken = _foodSource->Subscribe([this](FoodType food) { OnFoodEaten_Handler(food); });
    _diedSource = &snake->OnPlayerDied;
    _diedToken = _diedSource->Subscribe([this] { ForgetSnake(); });
}

void TutorialService::ForgetSnake() {
    if (_foodSource)
        _foodSource->Unsubscribe(&_foodToken);
    if (_diedSource)
        _diedSource->Unsubscribe(&_diedToken);
    _foodSource = nullptr;
    _diedSource = nullptr;
}

void TutorialService::ArmCurrentStep() {
    const int count = static_cast<int>(_steps.size());
    // With zones numbered 0, 1 and 2 the count is 3: steps 0 to 2 are armed here, and step 3
    // equals the count and falls through to completion. A tutorial level with no zones has count
    // 0, so it is stored as completed as soon as it loads.
    if (count > 0 && _currentTutorialStep < count) {
        TutorialElement* element = CurrentElement();
        // A gap in the step numbers: that step can never start.
        if (!element)
            return;
        _armed = element;
        _startedToken = element->OnStepStarted.Subscribe([this] { OnStepStarted_Handler(); });
        _finishedToken = element->OnStepFinished.Subscribe([this] { OnStepFinished_Handler(); });
        return;
    }
    if (_currentTutorialStep == count) {
        TinyPlayerData::SetTutorialLevelComplete(_levels.CurrentLevelIndex(), true);
        Reset();
    }
}

void TutorialService::DisarmCurrentStep() {
    if (_armed) {
        _armed->OnStepStarted.Unsubscribe(&_startedToken);
        _armed->OnStepFinished.Unsubscribe(&_finishedToken);
    }
    _armed = nullptr;
}

void TutorialService::OnStepStarted_Handler() {
    if (_tutorialScreen && _armed)
        _tutorialScreen->ShowTutorialStep(_armed->Type());
}

void TutorialService::OnStepFinished_Handler() {
    CompleteStep();
}

void TutorialService::OnFoodEaten_Handler(FoodType food) {
    // Food eaten while no hint is showing is dropped here, before TypeOf can throw for a kind that
    // has no hint type.
    if (!_armed || !_tutorialScreen || !_tutorialScreen->IsCurrentTutorialStepActive())
        return;
    if (TypeOf(food) == _armed->Type())
        CompleteStep();
}

void TutorialService::CompleteStep() {
    if (_tutorialScreen)
        _tutorialScreen->HideCurrent();
    // Must come before arming, which overwrites _armed and both tokens; the finished step's
    // subscriptions could not be removed after that.
    DisarmCurrentStep();
    ++_currentTutorialStep;
    ArmCurrentStep();
}

void TutorialService::Reset() {
    DisarmCurrentStep();
    ForgetSnake();
    _player.OnPlayerSpawned.Unsubscribe(&_spawnedToken);
    _currentTutorialStep = 0;
    _steps.clear();
}

}  // namespace game
