#pragma once
// Publishes the game scene's fixed roots to all code. Set in the scene; Init copies them
// into the static properties.
#include "framework/AssetRoutineRunner.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"

namespace platform {
class CameraBrain;
}

namespace game {

class GameSceneReferences : public platform::ComponentT<GameSceneReferences> {
public:
    static constexpr const char* kTypeName = "GameSceneReferences";

    platform::Node* gameRoot = nullptr;
    platform::Node* uiRoot = nullptr;
    platform::Node* cameraBrain = nullptr;
    game::AssetRoutineRunner* assetRoutineRunner = nullptr;
    platform::Node* loadingCanvas = nullptr;

    void Init();

    static platform::Node* GameRoot() { return s_gameRoot; }
    static platform::Node* UiRoot() { return s_uiRoot; }
    // The node carrying the camera brain (the virtual-camera blender).
    static platform::Node* CameraBrain() { return s_cameraBrain; }
    static game::AssetRoutineRunner* AssetRoutineRunner() { return s_assetRunner; }
    static platform::Node* LoadingCanvas() { return s_loadingCanvas; }

    void Reflect(platform::FieldVisitor& v) override {
        v("GameRoot", gameRoot);
        v("UiRoot", uiRoot);
        v("CameraBrain", cameraBrain);
        v("AssetRoutineRunner", assetRoutineRunner);
        v("LoadingCanvas", loadingCanvas);
    }
    void OnDestroy() override;

private:
    static inline platform::Node* s_gameRoot = nullptr;
    static inline platform::Node* s_uiRoot = nullptr;
    static inline platform::Node* s_cameraBrain = nullptr;
    static inline game::AssetRoutineRunner* s_assetRunner = nullptr;
    static inline platform::Node* s_loadingCanvas = nullptr;
};

}  // namespace game
