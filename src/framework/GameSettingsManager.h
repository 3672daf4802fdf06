#pragma once
// Player settings kept in the persistent store.
namespace game {

class GameSettingsManager {
public:
    GameSettingsManager() = delete;
    static constexpr const char* VIBRO_KEY = "IsVibroEnabled";
    // On by default; stored as 1 or 0 and saved at once.
    static bool IsVibroEnabled();
    static void SetIsVibroEnabled(bool enabled);
    // The sound switch silences every sound, music included; the music switch only music.
    // Both on by default and saved at once, like the vibration switch.
    static bool IsSoundEnabled();
    static void SetIsSoundEnabled(bool enabled);
    static bool IsMusicEnabled();
    static void SetIsMusicEnabled(bool enabled);
};

}  // namespace game
