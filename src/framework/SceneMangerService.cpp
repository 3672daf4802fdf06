/*
 * Goes back to scene index 0 through the host's scene manager.
 */
#include "framework/SceneMangerService.h"

#include "framework/GameHost.h"
#include "platform/assets/SceneManager.h"

namespace game {

void SceneMangerService::ReloadScene() {
    GameHost::Scenes().LoadScene(0);
}

}  // namespace game
