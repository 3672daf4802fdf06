#include "economy/TinyPlayerData.h"

#include <fmt/format.h>

#include <algorithm>

#include "economy/PlayerDataCommit.h"
#include "economy/PlayerStore.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/SaturatingMath.h"

namespace game {

platform::Event<int> TinyPlayerData::OnCurrencyChanged;
platform::Event<int, int> TinyPlayerData::OnCoinsChanged;
platform::Event<int> TinyPlayerData::OnLengthUpgraded;
platform::Event<int> TinyPlayerData::OnIncomeUpgraded;

namespace {

int ReadInt(const char* key, int def) {
    return PlayerStore::Get().GetInt(key, def);
}

// Inside an open commit the value waits for the commit's one save.
void WriteInt(const char* key, int value) {
    auto& store = PlayerStore::Get();
    if (PlayerDataCommit::IsOpen()) {
        PlayerDataCommit::Remember(key, PlayerDataCommit::Kind::Int);
        store.SetInt(key, value);
        return;
    }
    store.SetInt(key, value);
    PlayerStore::Commit();
}

std::string ReadString(const char* key) {
    return PlayerStore::Get().GetString(key, "");
}

void WriteString(const char* key, const std::string& value) {
    auto& store = PlayerStore::Get();
    if (PlayerDataCommit::IsOpen()) {
        PlayerDataCommit::Remember(key, PlayerDataCommit::Kind::String);
        store.SetString(key, value);
        return;
    }
    store.SetString(key, value);
    PlayerStore::Commit();
}

// Upgrade levels start at 0 and only go up, one purchase at a time: a stored value outside
// 0 … MAX_UPGRADE_LEVEL was not written by the game. It is read as the nearest bound (so it
// can index no price table before its start, nor overflow the sums made with it), and the
// first such read of each value is logged.
int ReadUpgradeLevel(const char* key) {
    const int stored = ReadInt(key, 0);
    const int level = std::clamp(stored, 0, TinyPlayerData::MAX_UPGRADE_LEVEL);
    static std::string reported;
    if (level != stored) {
        std::string what = fmt::format("{}={}", key, stored);
        if (reported.find(what) == std::string::npos) {
            platform::Log::Warning("player data: \"{}\" holds {}, outside 0 … {}; read as {}", key,
                                   stored, TinyPlayerData::MAX_UPGRADE_LEVEL, level);
            reported += what + ";";
        }
    }
    return level;
}

}  // namespace

int TinyPlayerData::GetInt(const char* key, int defaultValue) {
    return ReadInt(key, defaultValue);
}
void TinyPlayerData::SetInt(const char* key, int value) {
    WriteInt(key, value);
}

int TinyPlayerData::Coins() {
    // The game never writes a negative balance: one in the store was written by something
    // else, and is read as none (reported once) so no price check can pass on it.
    const int stored = ReadInt(COINS_KEY, 0);
    if (stored >= 0)
        return stored;
    static bool reported = false;
    if (!reported) {
        reported = true;
        platform::Log::Warning("player data: \"{}\" holds {}, below 0; read as 0", COINS_KEY,
                               stored);
    }
    return 0;
}
void TinyPlayerData::SetCoins(int value) {
    WriteInt(COINS_KEY, value);
}
int TinyPlayerData::LengthLevel() {
    return ReadUpgradeLevel(LENGTH_LEVEL_KEY);
}
void TinyPlayerData::SetLengthLevel(int value) {
    WriteInt(LENGTH_LEVEL_KEY, value);
}
int TinyPlayerData::InComeLevel() {
    return ReadUpgradeLevel(INCOME_LEVEL_KEY);
}
void TinyPlayerData::SetInComeLevel(int value) {
    WriteInt(INCOME_LEVEL_KEY, value);
}
int TinyPlayerData::HatsPurchaseCounter() {
    return ReadInt(HATS_PURCHASE_COUNTER_KEY, 0);
}
void TinyPlayerData::SetHatsPurchaseCounter(int value) {
    WriteInt(HATS_PURCHASE_COUNTER_KEY, value);
}
int TinyPlayerData::SkinsPurchaseCounter() {
    return ReadInt(SKINS_PURCHASE_COUNTER_KEY, 0);
}
void TinyPlayerData::SetSkinsPurchaseCounter(int value) {
    WriteInt(SKINS_PURCHASE_COUNTER_KEY, value);
}
int TinyPlayerData::CurrentStyleID() {
    return ReadInt(CURRENT_STYLE_ID_KEY, 0);
}
void TinyPlayerData::SetCurrentStyleID(int value) {
    WriteInt(CURRENT_STYLE_ID_KEY, value);
}
int TinyPlayerData::LevelLeftToNextStyle() {
    return ReadInt(LEVEL_LEFT_TO_NEXT_STYLE_KEY, LEVEL_LEFT_TO_NEXT_STYLE_DEFAULT);
}
void TinyPlayerData::SetLevelLeftToNextStyle(int value) {
    WriteInt(LEVEL_LEFT_TO_NEXT_STYLE_KEY, value);
}
std::string TinyPlayerData::SelectedSkinName() {
    return ReadString(SELECTED_SKIN_KEY);
}
void TinyPlayerData::SetSelectedSkinName(const std::string& value) {
    WriteString(SELECTED_SKIN_KEY, value);
}
std::string TinyPlayerData::SelectedHatName() {
    return ReadString(SELECTED_HAT_KEY);
}
void TinyPlayerData::SetSelectedHatName(const std::string& value) {
    WriteString(SELECTED_HAT_KEY, value);
}
std::string TinyPlayerData::PurchasesJSON() {
    return ReadString(PURCHASES_JSON_KEY);
}
void TinyPlayerData::SetPurchasesJSON(const std::string& value) {
    WriteString(PURCHASES_JSON_KEY, value);
}
bool TinyPlayerData::IsRateUsShowed() {
    return ReadInt(RATE_US_SHOWED_KEY, 0) != 0;
}
void TinyPlayerData::SetIsRateUsShowed(bool value) {
    WriteInt(RATE_US_SHOWED_KEY, value ? 1 : 0);
}

bool TinyPlayerData::IsSoundEnabled() {
    return ReadInt(SOUND_ENABLED_KEY, 1) > 0;
}
void TinyPlayerData::SetIsSoundEnabled(bool value) {
    WriteInt(SOUND_ENABLED_KEY, value ? 1 : 0);
}
bool TinyPlayerData::IsMusicEnabled() {
    return ReadInt(MUSIC_ENABLED_KEY, 1) > 0;
}
void TinyPlayerData::SetIsMusicEnabled(bool value) {
    WriteInt(MUSIC_ENABLED_KEY, value ? 1 : 0);
}

void TinyPlayerData::AddCoins(int amount) {
    const int before = Coins();
    // A balance held at the int limit stays there rather than wrapping to its opposite, and a
    // spend larger than the balance empties it rather than leaving a debt.
    SetCoins(std::max(0, platform::SaturatingAdd(before, amount)));
    const int balance = Coins();
    if (OnCurrencyChanged.HasSubscribers())
        OnCurrencyChanged.Invoke(balance);
    if (balance != before && OnCoinsChanged.HasSubscribers())
        OnCoinsChanged.Invoke(balance, balance - before);
}

void TinyPlayerData::UpgradeLength() {
    SetLengthLevel(std::min(LengthLevel() + 1, MAX_UPGRADE_LEVEL));
    if (OnLengthUpgraded.HasSubscribers())
        OnLengthUpgraded.Invoke(LengthLevel());
}

void TinyPlayerData::UpgradeIncome() {
    SetInComeLevel(std::min(InComeLevel() + 1, MAX_UPGRADE_LEVEL));
    if (OnIncomeUpgraded.HasSubscribers())
        OnIncomeUpgraded.Invoke(InComeLevel());
}

namespace {
// "IsTutorialCompleted_<index>" in a buffer of its own: a tutorial step completes in play.
struct TutorialKey {
    char text[48];
    explicit TutorialKey(int levelIndex) {
        *fmt::format_to_n(text, sizeof text - 1, "{}{}", TinyPlayerData::TUTORIAL_COMPLETED_PREFIX,
                          levelIndex)
             .out = '\0';
    }
};
}  // namespace

void TinyPlayerData::SetTutorialLevelComplete(int levelIndex, bool isComplete) {
    WriteInt(TutorialKey(levelIndex).text, isComplete ? 1 : 0);
}

bool TinyPlayerData::GetTutorialLevelComplete(int levelIndex) {
    return ReadInt(TutorialKey(levelIndex).text, 0) != 0;
}

}  // namespace game
