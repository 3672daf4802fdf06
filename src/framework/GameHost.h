#pragma once
// The engine objects the composition root built for this run, for services that need them
// (the asset store, the scene manager). Set once before the game scene starts.
namespace platform {
class Assets;
class SceneManager;
class IHaptics;
class AudioEngine;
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
    // The device's haptics (a logging stand-in where there is none).
    static platform::IHaptics& Haptics();
    static void BindHaptics(platform::IHaptics* haptics) { s_haptics = haptics; }
    // The sound mixer of this run (a silent one where none is bound).
    static platform::AudioEngine& Audio();
    static void BindAudio(platform::AudioEngine* audio) { s_audio = audio; }

private:
    static inline platform::Assets* s_assets = nullptr;
    static inline platform::SceneManager* s_scenes = nullptr;
    static inline platform::IHaptics* s_haptics = nullptr;
    static inline platform::AudioEngine* s_audio = nullptr;
};

}  // namespace game
