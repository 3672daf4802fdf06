#include "framework/TutorialService.h"

#include "framework/LevelsMangerService.h"

namespace game {

void TutorialService::Dispose() {
    _levels.OnLevelLoaded.Unsubscribe(&_loadedToken);
    _levels.OnLevelRemoved.Unsubscribe(&_removedToken);
}

void TutorialService::Init() {
    _loadedToken = _levels.OnLevelLoaded.Subscribe([this] { _hasLevel = true; });
    _removedToken = _levels.OnLevelRemoved.Subscribe([this] { _hasLevel = false; });
}

}  // namespace game
