/*
 * Each switch is read from and written straight to TinyPlayerData; no copy is held here, so a
 * change shows at the next read.
 */
#include "framework/GameSettingsManager.h"

#include "economy/TinyPlayerData.h"

namespace game {

bool GameSettingsManager::IsVibroEnabled() {
    // A missing key reads as 1, hence on; a stored 0 or negative number reads as off.
    return TinyPlayerData::GetInt(VIBRO_KEY, 1) > 0;
}

void GameSettingsManager::SetIsVibroEnabled(bool enabled) {
    TinyPlayerData::SetInt(VIBRO_KEY, enabled ? 1 : 0);
}

bool GameSettingsManager::IsSoundEnabled() {
    return TinyPlayerData::IsSoundEnabled();
}

void GameSettingsManager::SetIsSoundEnabled(bool enabled) {
    TinyPlayerData::SetIsSoundEnabled(enabled);
}

bool GameSettingsManager::IsMusicEnabled() {
    return TinyPlayerData::IsMusicEnabled();
}

void GameSettingsManager::SetIsMusicEnabled(bool enabled) {
    TinyPlayerData::SetIsMusicEnabled(enabled);
}

}  // namespace game
