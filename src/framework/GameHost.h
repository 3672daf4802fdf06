#pragma once
// The engine objects the composition root built for this run, for services that need them
// (the asset store, the scene manager). Set once before the game scene starts.
namespace platform {
class Assets;
class SceneManager;
}  // namespace platform

namespace game {

class GameHost {
public:
    static platform::Assets& Assets();
    static platform::SceneManager& Scenes();
    static void Bind(platform::Assets* assets, platform::SceneManager* scenes) {
        s_assets = assets;
        s_scenes = scenes;
    }
    static bool IsBound() { return s_assets != nullptr; }

private:
    static inline platform::Assets* s_assets = nullptr;
    static inline platform::SceneManager* s_scenes = nullptr;
};

}  // namespace game
