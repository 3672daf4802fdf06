#include "framework/GameSceneReferences.h"

namespace game {

void GameSceneReferences::Init() {
    s_gameRoot = gameRoot;
    s_uiRoot = uiRoot;
    s_cameraBrain = cameraBrain;
    s_assetRunner = assetRoutineRunner;
    s_loadingCanvas = loadingCanvas;
}

void GameSceneReferences::OnDestroy() {
    // The statics must not outlive the scene they point into.
    if (s_gameRoot == gameRoot) {
        s_gameRoot = nullptr;
        s_uiRoot = nullptr;
        s_cameraBrain = nullptr;
        s_assetRunner = nullptr;
        s_loadingCanvas = nullptr;
    }
}

}  // namespace game
