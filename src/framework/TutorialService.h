#pragma once
// Step-by-step hints on tutorial levels. The zones of a level (TutorialElement) register
// themselves as the level is created, each under its step number (the first one of a number
// wins); when the level has loaded and its tutorial is not completed yet, step 0 is armed. The
// player's snake entering the armed zone shows the hint of its type on the tutorial screen;
// eating food of that type while the hint is shown, or leaving the zone, completes the step and
// arms the next. After the last step the level's tutorial is stored as completed. Removing the
// level forgets everything: a retry starts at step 0 unless the flag was stored.
//
// Step numbers run 0, 1, … without gaps; a zone passed while it is not the armed step raises
// its events to nobody, and that level's tutorial then never completes.
#include <map>

#include "framework/IService.h"
#include "level/FoodType.h"
#include "level/TutorialType.h"
#include "platform/core/Event.h"

namespace platform {
class Node;
}

namespace game {

class LevelsMangerService;
class PlayerService;
class ITutorialScreen;
class TutorialElement;

class TutorialService : public IService {
public:
    TutorialService(LevelsMangerService& levels, PlayerService& player)
        : _levels(levels), _player(player) {}
    void Init() override;
    void Dispose() override;

    // Called by each zone when it is created with its level.
    void RegisterTutorialElement(TutorialElement& element);
    // Where the hints show (the gameplay panel registers itself each time it is shown).
    void RegisterTutorialScreen(ITutorialScreen* screen) { _tutorialScreen = screen; }
    ITutorialScreen* TutorialScreen() const { return _tutorialScreen; }

    bool HasLevel() const { return _hasLevel; }
    int CurrentTutorialStep() const { return _currentTutorialStep; }
    std::size_t StepCount() const { return _steps.size(); }

    // The hint type for a kind of food; throws std::invalid_argument for any other kind.
    static TutorialType TypeOf(FoodType food);

private:
    void OnLevelLoaded_Handler();
    void OnPlayerSpawned_Handler(platform::Node* player);
    void OnFoodEaten_Handler(FoodType food);
    void OnStepStarted_Handler();
    void OnStepFinished_Handler();
    void ArmCurrentStep();
    void CompleteStep();
    void Reset();
    void DisarmCurrentStep();
    void ForgetSnake();
    TutorialElement* CurrentElement() const;

    LevelsMangerService& _levels;
    PlayerService& _player;
    std::map<int, TutorialElement*> _steps;
    int _currentTutorialStep = 0;
    ITutorialScreen* _tutorialScreen = nullptr;
    bool _hasLevel = false;

    TutorialElement* _armed = nullptr;
    platform::EventToken _loadedToken = 0;
    platform::EventToken _removedToken = 0;
    platform::EventToken _spawnedToken = 0;
    platform::EventToken _startedToken = 0;
    platform::EventToken _finishedToken = 0;
    // The snake whose meals complete steps; let go of when it dies (its controller goes with
    // its root component) or the level is removed.
    platform::Event<FoodType>* _foodSource = nullptr;
    platform::Event<>* _diedSource = nullptr;
    platform::EventToken _foodToken = 0;
    platform::EventToken _diedToken = 0;
};

}  // namespace game
