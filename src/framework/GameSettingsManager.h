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
};

}  // namespace game
