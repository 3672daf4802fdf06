#pragma once
// Typed front over the persistent store: one property per key, read from the store on every
// access (nothing is cached) and flushed on every write. The complete table of keys, types
// and defaults is here.
#include <string>

#include "platform/core/Event.h"

namespace game {

class TinyPlayerData {
public:
    TinyPlayerData() = delete;

    static constexpr const char* COINS_KEY = "Coins";
    static constexpr const char* LENGTH_LEVEL_KEY = "LengthLevel";
    static constexpr const char* INCOME_LEVEL_KEY = "InComeLevel";
    static constexpr const char* SELECTED_SKIN_KEY = "SelectedSkinName";
    static constexpr const char* SELECTED_HAT_KEY = "SelectedHatName";
    static constexpr const char* HATS_PURCHASE_COUNTER_KEY = "HatsPurchaseCounter";
    static constexpr const char* SKINS_PURCHASE_COUNTER_KEY = "SkinsPurchaseCounter";
    static constexpr const char* PURCHASES_JSON_KEY = "PurchasesJSON";
    static constexpr const char* RATE_US_SHOWED_KEY = "IsRateUsShowed";
    static constexpr const char* TUTORIAL_COMPLETED_PREFIX = "IsTutorialCompleted_";
    static constexpr const char* CURRENT_STYLE_ID_KEY = "CurrentStyleID";
    static constexpr const char* LEVEL_LEFT_TO_NEXT_STYLE_KEY = "LevelLeftToNextStyle";
    static constexpr const char* CURRENT_LEVEL_INDEX_KEY = "CurrenLevelIndex";
    static constexpr const char* GIFT_PROGRESS_KEY = "GiftProgress";
    static constexpr const char* GIFT_ID_KEY = "GiftID";
    static constexpr const char* CURRENT_HAT_INDEX_KEY = "CURRENT_HAT_INDEX_KEY";
    static constexpr const char* VIBRO_ENABLED_KEY = "IsVibroEnabled";
    // The sound and music switches: on when the stored value is above 0, on when absent.
    static constexpr const char* SOUND_ENABLED_KEY = "IsSoundEnabled";
    static constexpr const char* MUSIC_ENABLED_KEY = "IsMusicEnabled";

    static constexpr int LEVEL_LEFT_TO_NEXT_STYLE_DEFAULT = 5;
    // Upgrade levels read back are held in 0 … this (far past any price table, far from the
    // int limits): the saved value is outside data and may have been tampered with.
    static constexpr int MAX_UPGRADE_LEVEL = 100000;

    static int Coins();
    static void SetCoins(int value);
    static int LengthLevel();
    static void SetLengthLevel(int value);
    static int InComeLevel();
    static void SetInComeLevel(int value);
    static int HatsPurchaseCounter();
    static void SetHatsPurchaseCounter(int value);
    static int SkinsPurchaseCounter();
    static void SetSkinsPurchaseCounter(int value);
    static int CurrentStyleID();
    static void SetCurrentStyleID(int value);
    static int LevelLeftToNextStyle();
    static void SetLevelLeftToNextStyle(int value);
    static std::string SelectedSkinName();
    static void SetSelectedSkinName(const std::string& value);
    static std::string SelectedHatName();
    static void SetSelectedHatName(const std::string& value);
    static std::string PurchasesJSON();
    static void SetPurchasesJSON(const std::string& value);
    static bool IsRateUsShowed();
    static void SetIsRateUsShowed(bool value);
    static bool IsSoundEnabled();
    static void SetIsSoundEnabled(bool value);
    static bool IsMusicEnabled();
    static void SetIsMusicEnabled(bool value);

    // Read-modify-write of the balance; never refuses (callers check the balance first).
    // The balance stays within 0 … INT_MAX: a spend past it empties it, a gain past the
    // limit holds there.
    static void AddCoins(int amount);
    static void UpgradeLength();
    static void UpgradeIncome();
    static void SetTutorialLevelComplete(int levelIndex, bool isComplete);
    static bool GetTutorialLevelComplete(int levelIndex);

    static platform::Event<int> OnCurrencyChanged;
    // Every change of the balance through AddCoins: the new balance and the change made.
    static platform::Event<int, int> OnCoinsChanged;
    static platform::Event<int> OnLengthUpgraded;
    static platform::Event<int> OnIncomeUpgraded;

    // The keys other classes address directly, with the same rules. Every write saves at
    // once, these included: a win's new level index must survive quitting right after it.
    static int GetInt(const char* key, int defaultValue);
    static void SetInt(const char* key, int value);
};

}  // namespace game
