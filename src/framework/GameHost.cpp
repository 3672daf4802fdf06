/*
 * Hands out the bound engine objects under two rules: the asset store and scene manager are
 * required and throw while unbound, whereas haptics and audio fall back to a local object.
 */
#include "framework/GameHost.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Errors.h"
#include "platform/input/LoggedHaptics.h"

namespace game {

platform::Assets& GameHost::Assets() {
    if (!s_assets)
        throw platform::NullReferenceError("the asset store is not set up");
    return *s_assets;
}

platform::SceneManager& GameHost::Scenes() {
    if (!s_scenes)
        throw platform::NullReferenceError("the scene manager is not set up");
    return *s_scenes;
}

}  // namespace game

namespace game {

platform::IHaptics& GameHost::Haptics() {
    // Constructed on the first call even when a device is bound, then kept until the program
    // exits.
    static platform::LoggedHaptics fallback;
    return s_haptics ? *s_haptics : fallback;
}

}  // namespace game

namespace game {

platform::AudioEngine& GameHost::Audio() {
    static platform::AudioEngine fallback;
    return s_audio ? *s_audio : fallback;
}

}  // namespace game
