#pragma once
// Step-by-step hints on the first levels; follows level loads and removals.
#include "framework/IService.h"
#include "platform/core/Event.h"

namespace game {

class LevelsMangerService;
class PlayerService;
class ITutorialScreen;

class TutorialService : public IService {
public:
    TutorialService(LevelsMangerService& levels, PlayerService& player)
        : _levels(levels), _player(player) {}
    void Dispose() override;
    void Init() override;
    bool HasLevel() const { return _hasLevel; }
    // Where the hints show (the gameplay panel registers itself each time it is shown).
    void RegisterTutorialScreen(ITutorialScreen* screen) { _tutorialScreen = screen; }
    ITutorialScreen* TutorialScreen() const { return _tutorialScreen; }

private:
    LevelsMangerService& _levels;
    [[maybe_unused]] PlayerService& _player;
    bool _hasLevel = false;
    ITutorialScreen* _tutorialScreen = nullptr;
    platform::EventToken _loadedToken = 0;
    platform::EventToken _removedToken = 0;
};

}  // namespace game
